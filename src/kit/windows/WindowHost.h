#pragma once
#include <functional>

#include "runtime/EventDispatcher.h"

// What a window may ask of what shows it: the presses on the dimming cover under the windows, and
// a word that the sound switches changed, which other parts of the display show too.
class WindowHost {
 public:
  virtual ~WindowHost() = default;
  [[nodiscard]] virtual rt::Connection connectCoverPress(std::function<void()> onPress) = 0;
  virtual void soundSwitchesChanged() = 0;
};
