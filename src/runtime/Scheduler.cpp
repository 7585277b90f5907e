#include "runtime/Scheduler.h"

#include <algorithm>
#include <vector>

namespace rt {

namespace {
// Tick lengths like 1000/30 ms do not add up exactly; a timer due within this margin is due.
constexpr double kDueMarginMs = 1e-6;
}  // namespace

TimerId Scheduler::add(double delayMs, bool repeats, std::function<void()> fn) {
  const TimerId id = ++nextId_;
  timers_.emplace(id, Timer{clock_.nowMs() + std::max(0.0, delayMs), std::max(0.0, delayMs), repeats, std::move(fn)});
  return id;
}

TimerId Scheduler::every(double periodMs, std::function<void()> fn) { return add(periodMs, true, std::move(fn)); }

TimerId Scheduler::after(double delayMs, std::function<void()> fn) { return add(delayMs, false, std::move(fn)); }

void Scheduler::cancel(TimerId id) { timers_.erase(id); }

bool Scheduler::isActive(TimerId id) const { return timers_.count(id) > 0; }

void Scheduler::runDue() {
  const double now = clock_.nowMs();
  std::vector<std::pair<double, TimerId>> due;
  for (const auto& [id, t] : timers_) {
    if (t.dueMs <= now + kDueMarginMs) due.emplace_back(t.dueMs, id);
  }
  std::sort(due.begin(), due.end());
  for (const auto& [when, id] : due) {
    auto it = timers_.find(id);
    if (it == timers_.end()) continue;  // cancelled by an earlier callback
    auto fn = it->second.fn;            // the callback may cancel its own timer
    if (it->second.repeats) {
      it->second.dueMs = std::max(it->second.dueMs + it->second.periodMs, now);
      if (it->second.periodMs <= 0) it->second.dueMs = now + kDueMarginMs * 2;
    } else {
      timers_.erase(it);
    }
    fn();
  }
}

}  // namespace rt
