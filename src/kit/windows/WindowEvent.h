/*
 * Tells listeners that a window has opened, is closing or has closed, and which window it was.
 */
#pragma once
#include <string>

#include "runtime/Event.h"

class WindowMC;

class WindowEvent : public rt::Event {
 public:
  static constexpr const char* ON_WINDOW_OPENED = "onWindowOpened";
  static constexpr const char* ON_WINDOW_CLOSING = "onWindowClosing";
  static constexpr const char* ON_WINDOW_CLOSED = "onWindowClosed";

  WindowEvent(std::string type, WindowMC* window) : rt::Event(std::move(type)), window_mc(window) {}

  /* Not owned; the event does not keep it alive. */
  WindowMC* window_mc;
};
