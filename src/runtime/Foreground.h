#pragma once
#include "runtime/EventDispatcher.h"

namespace rt {

// The application losing and regaining the foreground, for services that live outside the
// display tree (sound). The stage reports the changes; listeners hear ACTIVATE and DEACTIVATE.
class Foreground {
 public:
  static constexpr const char* ACTIVATE = "activate";
  static constexpr const char* DEACTIVATE = "deactivate";

  static EventDispatcher& events();
  static bool active();
  // A report of the state already known is dropped: platforms often send several for one change.
  static void report(bool active);
};

}  // namespace rt
