/*
 * Carries a screen through loading, set-up, opening, closing and disposal. load() ends in loaded()
 * or loadingError(), and init() shows the screen and follows resizes until dispose(). open() and
 * close() report completion at once unless anim_open is set, which leaves that report to the
 * screen's own animation.
 */
#include "sections/OrvanSectionMC.h"

#include "events/GlobalEvent.h"
#include "kit/windows/WindowEvent.h"
#include "kit/windows/WindowMC.h"
#include "managers/AssetManager.h"
#include "shell/Globals.h"

OrvanSectionMC::OrvanSectionMC() { setVisible(false); }

void OrvanSectionMC::onConstructed() {
  gotoAndStop(1);
  setVisible(false);
}

bool OrvanSectionMC::mustLoad() const { return !assetSwf.empty() && !AssetManager::isAssetLoaded(assetSwf); }

void OrvanSectionMC::load() {
  // Listening starts before the request, so an outcome reported during loadAssets itself is still
  // heard.
  assetListeners_ = AssetManager::whenLoaded(
      assetSwf,
      [this] {
        assetListeners_.clear();
        loaded();
      },
      [this](const std::string& errmsg) {
        assetListeners_.clear();
        loadingError(errmsg);
      });
  AssetManager::loadAssets(assetSwf);
}

void OrvanSectionMC::init() {
  setVisible(true);
  resize_ = Globals::getInstance().connect(GlobalEvent::ON_RESIZE, [this](rt::Event&) { placeEdges(); });
}

void OrvanSectionMC::open() {
  if (!anim_open) opened();
}

void OrvanSectionMC::close() {
  SectionMC::close();
  if (!anim_open) closed();
}

void OrvanSectionMC::dispose() {
  resize_.reset();
  setVisible(false);
}

std::shared_ptr<WindowMC> OrvanSectionMC::openWindowWhileDisabled(const std::string& name, const Params& params) {
  disable();
  auto window = Globals::openWindow(name, params);
  if (!window) {
    enable();
    return nullptr;
  }
  // The window may outlive the screen, so the weak reference is tested before `this` is touched.
  std::weak_ptr<rt::DisplayObject> self = weak_from_this();
  window->once(WindowEvent::ON_WINDOW_CLOSED, [self, this](rt::Event&) {
    if (self.lock()) enable();
  });
  return window;
}
