/*
 * Runs the game's ticks on one thread, in the fixed order that tick() spells out. Tick listeners
 * and pollers live in separate dispatchers, so an id must go back to the remove call that matches
 * its source. Other threads hand work in through post(), whose queue has its own lock.
 */
#include "runtime/Loop.h"

#include <cassert>

namespace rt {

namespace {
constexpr const char* kPoll = "poll";
}  // namespace

Loop::Loop(Clock& clock, double ticksPerSecond)
    : clock_(clock),
      ticksPerSecond_(ticksPerSecond),
      timers_(clock),
      tweens_(clock),
      registration_(RuntimeScope::current().loopSlot(), this) {}

Loop& Loop::current() {
  Loop* loop = RuntimeScope::current().loop();
  assert(loop && "no loop exists");
  return *loop;
}

bool Loop::exists() { return RuntimeScope::current().loop() != nullptr; }

ListenerId Loop::onTick(std::function<void()> fn) {
  return tickListeners_.addEventListener(ENTER_FRAME, [fn = std::move(fn)](Event&) { fn(); });
}

void Loop::removeTick(ListenerId id) { tickListeners_.removeEventListener(id); }

Connection Loop::connectTick(std::function<void()> fn) {
  return tickListeners_.connect(ENTER_FRAME, [fn = std::move(fn)](Event&) { fn(); });
}

ListenerId Loop::onPoll(std::function<void()> fn) {
  return pollers_.addEventListener(kPoll, [fn = std::move(fn)](Event&) { fn(); });
}

void Loop::removePoll(ListenerId id) { pollers_.removeEventListener(id); }

void Loop::post(std::function<void()> fn) {
  std::lock_guard lock(postedMutex_);
  posted_.push_back(std::move(fn));
}

void Loop::drainPosted() {
  std::deque<std::function<void()>> work;
  {
    std::lock_guard lock(postedMutex_);
    // Taking the whole queue first lets the functions run unlocked: one that calls post() does not
    // deadlock, and its new work waits for the next tick.
    work.swap(posted_);
  }
  for (auto& fn : work) fn();
}

void Loop::tick() {
  ++tickCount_;
  drainPosted();
  Event poll(kPoll);
  pollers_.dispatchEvent(poll);
  if (participant_) participant_->pollInput();
  timers_.runDue();
  if (participant_) participant_->advanceTimelines();
  Event enterFrame(ENTER_FRAME);
  tickListeners_.dispatchEvent(enterFrame);
  tweens_.update();
  if (participant_) participant_->render();
}

void Loop::tickOnSchedule(double& next) {
  tick();
  next += tickMs();
  // At 25 ticks per second a tick is 40 ms: 120 ms behind keeps the schedule and the lost ticks
  // follow without waits, while 201 ms behind restarts it from now.
  if (clock_.nowMs() - next > tickMs() * STALL_TICKS) next = clock_.nowMs();  // far behind: do not catch up
}

}  // namespace rt
