#pragma once
#include <cstdint>
#include <functional>
#include <map>

#include "runtime/Clock.h"

namespace rt {

using TimerId = std::uint64_t;

// Repeating timers and delayed calls, run by the loop once per tick. A repeating timer fires at
// most once per tick, however short its period, as a frame-driven timer does.
class Scheduler {
 public:
  explicit Scheduler(const Clock& clock) : clock_(clock) {}

  TimerId every(double periodMs, std::function<void()> fn);
  TimerId after(double delayMs, std::function<void()> fn);
  // Safe to call from inside a timer's own callback, and with an id that has already ended.
  void cancel(TimerId id);
  bool isActive(TimerId id) const;
  std::size_t activeCount() const { return timers_.size(); }

  // Fires every timer due at the clock's time, earliest first.
  void runDue();

 private:
  struct Timer {
    double dueMs;
    double periodMs;
    bool repeats;
    std::function<void()> fn;
  };
  TimerId add(double delayMs, bool repeats, std::function<void()> fn);

  const Clock& clock_;
  std::map<TimerId, Timer> timers_;
  TimerId nextId_ = 0;
};

}  // namespace rt
