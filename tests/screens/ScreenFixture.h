#pragma once
// Helpers for scenario tests that walk through the real screens: taps on objects wherever they
// are drawn on the display, and the walk from the start screen to each of them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../shell/AppFixture.h"
#include "home/sectiontransition/SectionTransitionMC.h"
#include "runtime/Debug.h"
#include "home/header/HeaderMC.h"
#include "kit/buttons/MobileButtonMC.h"
#include "sections/SectionInicioMC.h"
#include "sections/SectionMundoMC.h"
#include "support/DebugLines.h"
#include "support/Waiting.h"
#include "windows/OrvanWindowMC.h"

namespace screentest {

// Ticks until a package has loaded. Packages are decoded on a worker thread, which takes real
// time, so the bound is a wall-clock one; the loop keeps its manual clock.
inline bool tickUntilLoaded(testsupport::HeadlessStage& h, const std::string& package) {
  return testsupport::tickUntil(h.clock(), h.loop(), [&] { return AssetManager::isAssetLoaded(package); }, 0, 30);
}

// The centre of what an object draws, in display pixels.
inline rt::Point centreOf(const rt::DisplayObject& object) {
  const rt::Rect b = object.getBounds(nullptr);
  return {b.x + b.width / 2, b.y + b.height / 2};
}

inline void pressAt(shelltest::App& app, rt::Point screen) { app.h.stage().pointerDown(screen); }
inline void moveTo(shelltest::App& app, rt::Point screen) { app.h.stage().pointerMove(screen); }
inline void releaseAt(shelltest::App& app, rt::Point screen) { app.h.stage().pointerUp(screen); }

inline void tapOn(shelltest::App& app, const rt::DisplayObject& object) {
  const rt::Point p = centreOf(object);
  pressAt(app, p);
  releaseAt(app, p);
}

// Taps the object and ticks until the screen of class T is on show and settled; whether the
// curtain showed its loading indicator on the way (the screen not reached fails the test).
template <class T>
bool tapShowsLoading(shelltest::App& app, const rt::DisplayObject& object) {
  tapOn(app, object);
  bool indicator = false;
  const bool reached = app.tickUntil([&] {
    if (auto curtain = app.main->navigator->transition)
      if (auto cargando = curtain->child<rt::MovieClip>("cargando_mc")) indicator |= cargando->visible();
    return app.sectionAs<T>() != nullptr && !Globals::onProgress();
  });
  EXPECT_TRUE(reached) << "screen not reached";
  return indicator;
}

// Taps the object and ticks until the screen of class T is on show and settled; whether it was.
template <class T>
[[nodiscard]] bool tapAndReach(shelltest::App& app, const rt::DisplayObject& object) {
  tapOn(app, object);
  return app.reach<T>();
}

// Ticks until the dimming cover has faded out after the last window; until then it takes presses.
inline bool waitForCoverGone(shelltest::App& app) {
  return app.tickUntil([&] { return !app.main->windowsCover_mc->visible(); }, 60);
}

inline std::shared_ptr<MobileButtonMC> headerButton(shelltest::App& app, const char* name) {
  return app.main->header->button(name);
}

// The open window of that name, if any.
inline std::shared_ptr<OrvanWindowMC> windowNamed(shelltest::App& app, const std::string& name) {
  for (const auto& child : app.main->windowsHolder_mc->children())
    if (auto w = std::dynamic_pointer_cast<OrvanWindowMC>(child); w && w->windowName == name) return w;
  return nullptr;
}

// Ticks until the window is open and takes input.
inline std::shared_ptr<OrvanWindowMC> waitForWindow(shelltest::App& app, const std::string& name) {
  app.tickUntil([&] { return windowNamed(app, name) && !Globals::onProgress(); }, 600, 0);
  return windowNamed(app, name);
}

// Taps one of a window's controls where it is drawn.
inline void pressControl(shelltest::App& app, const OrvanWindowMC& window, const char* control) {
  auto button = window.control<rt::DisplayObject>(control);
  ASSERT_TRUE(button) << control;
  tapOn(app, *button);
}

// The save file's bytes in the test's private folder, which stands in for the real one; "unread"
// when there is none.
inline std::string saveFileBytes() {
  const auto file = rt::Storage::privateFolder("", "").read(AppData::fileName, std::size_t{1} << 20);
  return file.ok() ? file.bytes : "unread";
}

// From a fresh start to the world map, through the start screen's play button.
inline bool reachMundo(shelltest::App& app) {
  if (!app.reach<SectionInicioMC>()) return false;
  auto play = app.main->navigator->currentSection->find<MobileButtonMC>("cartel_mc/btnJugar_mc");
  if (!play) return false;
  app.h.tick(40);  // the sign settles before the child can aim at it
  tapOn(app, *play);
  return app.reach<SectionMundoMC>();
}

}  // namespace screentest
