/*
 * Opens windows by name and keeps the count and the cover in step with them. The events of a
 * window drive the rest: opened enables it, closing disables it, closed takes it out of the
 * holder. Each Globals::progress here is paired with one Globals::complete, so the opening and the
 * closing of a window each count as work in progress while they last.
 */
#include "shell/WindowStack.h"

#include "events/GlobalEvent.h"
#include "home/header/HeaderMC.h"
#include "kit/logger/LogBook.h"
#include "kit/windows/WindowEvent.h"
#include "kit/windows/WindowMC.h"
#include "managers/AssetManager.h"
#include "runtime/Loop.h"
#include "runtime/PointerEvent.h"
#include "shell/Globals.h"

WindowStack::WindowStack(std::shared_ptr<rt::Container> holder, std::shared_ptr<rt::Shape> cover)
    : holder_(std::move(holder)), cover_(std::move(cover)) {}

void WindowStack::open(GlobalEvent& e) {
  auto window = std::dynamic_pointer_cast<WindowMC>(AssetManager::library().createClip("window_" + e.windowName + "_mc"));
  if (!window) {
    LogBook::write("no window named " + e.windowName);
    return;
  }
  Globals::progress();
  window->windowName = e.windowName;
  window->windowParams = e.windowParams;
  // The stack must be owned by a shared_ptr for this to give a host; being weak, it does not keep
  // the stack alive.
  window->setHost(weak_from_this());
  // Only the step from 0 to 1 shows the cover and only the step from 1 to 0 hides it; a second
  // window leaves it alone.
  if (++count_ == 1) showCover();
  e.window_mc = window;
  // The window's own listeners capture this raw pointer, because a shared one would make the
  // window own itself.
  WindowMC* w = window.get();
  // Closing is heard from the start: a window may close before it has reported itself opened,
  // and its opening's count must then end with it.
  auto opening = std::make_shared<bool>(true);
  auto openingEnds = [opening] {
    if (!*opening) return false;
    *opening = false;
    Globals::complete();
    return true;
  };
  // If closing came first, the flag is already down and this late report does not enable a window
  // that is on its way out.
  window->once(WindowEvent::ON_WINDOW_OPENED, [w, openingEnds](rt::Event&) {
    if (openingEnds()) w->enable();
  });
  window->once(WindowEvent::ON_WINDOW_CLOSING, [this, w, openingEnds](rt::Event&) {
    openingEnds();
    Globals::progress();
    w->disable();
    w->once(WindowEvent::ON_WINDOW_CLOSED, [this, w](rt::Event&) {
      // Taken before removeChild, which may drop the last other reference while the window is
      // still sending this event.
      auto keep = std::static_pointer_cast<WindowMC>(w->shared_from_this());
      holder_->removeChild(w);
      if (--count_ == 0) hideCover();
      Globals::complete();
      rt::Loop::current().post([keep] {});  // released after its own report has been handled
    });
  });
  // Added before it opens, so that the window can reach the stage from its open().
  holder_->addChild(window);
  window->open();
}

rt::Connection WindowStack::connectCoverPress(std::function<void()> onPress) {
  return cover_->connect(rt::PointerEvent::POINTER_DOWN, [onPress = std::move(onPress)](rt::Event&) { onPress(); });
}

void WindowStack::soundSwitchesChanged() {
  if (auto header = header_.lock()) header->refreshOffMarks();
}

void WindowStack::showCover() {
  cover_->setVisible(true);
  if (!Globals::ANIMATE_WINDOWS) return;
  cover_->setAlpha(0);
  cover_->tweenTo({{"alpha", COVER_ALPHA}}, COVER_FADE_SECONDS);
}

void WindowStack::hideCover() {
  if (!Globals::ANIMATE_WINDOWS) {
    cover_->setVisible(false);
    return;
  }
  // The cover stays visible until the fade has ended, otherwise the fade would not be seen.
  cover_->tweenTo({{"alpha", 0}}, COVER_FADE_SECONDS, rt::Easing::quadOut(), [this] { cover_->setVisible(false); });
}
