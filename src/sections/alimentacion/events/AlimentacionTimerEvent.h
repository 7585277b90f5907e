#pragma once
#include <string>

#include "runtime/Event.h"

// The shot clock has run out.
class AlimentacionTimerEvent : public rt::Event {
 public:
  static constexpr const char* ON_TIMEOUT = "onTimeOut";

  explicit AlimentacionTimerEvent(std::string type) : rt::Event(std::move(type)) {}
};
