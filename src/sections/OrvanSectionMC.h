#pragma once
#include <memory>
#include <string>

#include "home/header/HeaderConfig.h"
#include "kit/Params.h"
#include "kit/sections/SectionMC.h"
#include "runtime/EventDispatcher.h"

// The application's base of every screen: its header record, the asset package it needs, and
// the opening rule for screens with and without an opening animation of their own.
class WindowMC;

class OrvanSectionMC : public SectionMC {
 public:
  OrvanSectionMC();

  bool anim_open = false;
  std::shared_ptr<HeaderConfig> headerConfig = std::make_shared<HeaderConfig>();

  // True when the screen names a package that is not loaded yet.
  bool mustLoad() const;
  const std::string& assetPackage() const { return assetSwf; }

  void load() override;
  void init() override;
  void open() override;
  void close() override;
  void dispose() override;

 protected:
  void onConstructed() override;
  // Places the parts tied to an edge of the visible region: screens call it in their `init`, and
  // it runs again whenever the visible region changes while the screen is set up.
  virtual void placeEdges() {}
  // Disables the screen, asks for the window and enables the screen again once the window has
  // closed. Null (and the screen enabled again) when no such window exists.
  std::shared_ptr<WindowMC> openWindowWhileDisabled(const std::string& name, const Params& params = Params::object());
  std::string assetSwf;

 private:
  rt::Connections assetListeners_;
  rt::Connection resize_;
};
