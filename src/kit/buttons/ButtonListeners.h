#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "runtime/EventDispatcher.h"

class MobileButtonMC;

// The buttons an owner enables together with itself: each is enabled with its handler on
// "buttonReleased", and all are disabled and detached at once.
class ButtonListeners {
 public:
  ButtonListeners() = default;
  ~ButtonListeners();
  ButtonListeners(const ButtonListeners&) = delete;
  ButtonListeners& operator=(const ButtonListeners&) = delete;

  // A missing button (null) is skipped.
  void onRelease(const std::shared_ptr<MobileButtonMC>& button, std::function<void()> action);
  // The same for another button event ("buttonPressed").
  void on(const std::shared_ptr<MobileButtonMC>& button, const char* type, std::function<void()> action);
  void disableAll();

 private:
  std::vector<std::shared_ptr<MobileButtonMC>> buttons_;
  rt::Connections connections_;
};
