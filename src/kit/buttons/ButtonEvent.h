/*
 * Carries a button's press, release, out or over notice with a plain pointer to the button that
 * sent it, so one handler can serve several buttons.
 */
#pragma once
#include <string>

#include "runtime/Event.h"

class ButtonMC;

class ButtonEvent : public rt::Event {
 public:
  static constexpr const char* BUTTON_PRESSED = "buttonPressed";
  static constexpr const char* BUTTON_RELEASED = "buttonReleased";
  static constexpr const char* BUTTON_OUT = "buttonOut";
  static constexpr const char* BUTTON_OVER = "buttonOver";

  ButtonEvent(std::string type, ButtonMC* button) : rt::Event(std::move(type)), button_mc(button) {}

  ButtonMC* button_mc;
};
