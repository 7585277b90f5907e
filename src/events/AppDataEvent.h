/*
 * Announces by its type text what happened in the progress store; `errmsg` stays empty unless the
 * sender passes a failure text.
 */
#pragma once
#include <string>

#include "runtime/Event.h"

// Events of the progress store.
class AppDataEvent : public rt::Event {
 public:
  static constexpr const char* ON_INITIAL_DATA_LOADED = "onInitialDataLoaded";
  static constexpr const char* ON_ERROR = "onError";

  explicit AppDataEvent(std::string type, std::string failure = "")
      : rt::Event(std::move(type)), errmsg(std::move(failure)) {}

  std::string errmsg;
};
