#pragma once
#include <cstdint>
#include <memory>

#include "kit/windows/WindowHost.h"
#include "runtime/Container.h"
#include "runtime/Shape.h"

class GlobalEvent;
class HeaderMC;
class WindowMC;

// The windows on show over the screens, newest on top, and the dimming cover under them while
// there is at least one. Windows reach it as their host.
class WindowStack : public WindowHost, public std::enable_shared_from_this<WindowStack> {
 public:
  static constexpr double COVER_ALPHA = 0.85;
  static constexpr double COVER_FADE_SECONDS = 0.3;

  WindowStack(std::shared_ptr<rt::Container> holder, std::shared_ptr<rt::Shape> cover);

  // Opens the window asked for through the hub ("window_<name>_mc"); it comes back in the event.
  void open(GlobalEvent& e);
  std::uint32_t count() const { return count_; }
  // The header shows the sound switches too.
  void setHeader(std::shared_ptr<HeaderMC> header) { header_ = std::move(header); }

  rt::Connection connectCoverPress(std::function<void()> onPress) override;
  void soundSwitchesChanged() override;

 private:
  void showCover();
  void hideCover();

  std::shared_ptr<rt::Container> holder_;
  std::shared_ptr<rt::Shape> cover_;
  std::weak_ptr<HeaderMC> header_;
  std::uint32_t count_ = 0;
};
