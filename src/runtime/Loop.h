#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "runtime/Clock.h"
#include "runtime/EventDispatcher.h"
#include "runtime/RuntimeScope.h"
#include "runtime/Scheduler.h"
#include "runtime/Tweener.h"

namespace rt {

// What the display side does in each tick; the stage provides it.
class FrameParticipant {
 public:
  virtual ~FrameParticipant() = default;
  virtual void pollInput() {}
  virtual void advanceTimelines() {}
  virtual void render() {}
  virtual bool quitRequested() const { return false; }
};

// One thread, one loop. Each tick: work handed over from other threads, input, timers and
// delayed calls, timelines, the per-frame tick listeners ("enterFrame"), tweens, render.
class Loop {
 public:
  static constexpr const char* ENTER_FRAME = "enterFrame";
  // Further behind than this many ticks, the loop counts a stall and starts its schedule afresh.
  static constexpr double STALL_TICKS = 5;

  Loop(Clock& clock, double ticksPerSecond);
  ~Loop() = default;
  Loop(const Loop&) = delete;
  Loop& operator=(const Loop&) = delete;

  // The loop of the current runtime scope: the last one made there or in an enclosing scope.
  static Loop& current();
  static bool exists();

  Clock& clock() { return clock_; }
  Scheduler& timers() { return timers_; }
  Tweener& tweens() { return tweens_; }
  double ticksPerSecond() const { return ticksPerSecond_; }
  double tickMs() const { return 1000.0 / ticksPerSecond_; }
  std::uint64_t tickCount() const { return tickCount_; }

  // Per-frame tick listeners.
  ListenerId onTick(std::function<void()> fn);
  void removeTick(ListenerId id);
  // The same, held by its owner: the listener goes when the connection does.
  [[nodiscard]] Connection connectTick(std::function<void()> fn);

  void setParticipant(FrameParticipant* participant) { participant_ = participant; }
  FrameParticipant* participant() const { return participant_; }

  // Thread-safe: the function runs on the loop at the start of the next tick.
  void post(std::function<void()> fn);
  // Called by pollers (HTTP, loading) at the start of every tick, on the loop.
  ListenerId onPoll(std::function<void()> fn);
  void removePoll(ListenerId id);

  void tick();
  // Real-time loop: ticks at the tick rate until the participant asks to quit, waiting on the
  // clock between ticks. A few late ticks are caught up at once; after a stall it does not try.
  void run();

 private:
  void drainPosted();
  // One tick of run(), then the time of the next one; after a stall it starts the schedule afresh.
  void tickOnSchedule(double& next);

  Clock& clock_;
  double ticksPerSecond_;
  Scheduler timers_;
  Tweener tweens_;
  EventDispatcher tickListeners_;
  EventDispatcher pollers_;
  FrameParticipant* participant_ = nullptr;
  std::mutex postedMutex_;
  std::deque<std::function<void()>> posted_;
  std::uint64_t tickCount_ = 0;
  RuntimeScope::Registration<Loop> registration_;
};

}  // namespace rt
