#pragma once
#include "runtime/EventDispatcher.h"
#include "windows/OrvanWindowMC.h"

// Says the game is paused; once it is open, a press anywhere on the screen closes it.
class WindowPauseMC : public OrvanWindowMC {
 public:
  void enable() override;
  void disable() override;

 private:
  rt::Connection press_;
};
