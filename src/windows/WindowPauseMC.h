#pragma once
#include <memory>

#include "runtime/EventDispatcher.h"
#include "windows/OrvanWindowMC.h"

// Says the game is paused; once it is open, a press anywhere on the screen closes it.
class WindowPauseMC : public OrvanWindowMC {
 public:
  ~WindowPauseMC() override;

  void enable() override;
  void disable() override;

 private:
  void stopListening();

  std::weak_ptr<rt::DisplayObject> stage_;
  rt::ListenerId pressListener_ = 0;
};
