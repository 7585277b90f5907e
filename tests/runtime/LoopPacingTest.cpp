#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "runtime/Clock.h"
#include "runtime/Loop.h"

namespace {

// Notes when each tick starts, spends the clock time a tick's work is given, and asks to quit
// after a set number of ticks.
class TimedWork : public rt::FrameParticipant {
 public:
  TimedWork(rt::ManualClock& clock, int ticks, std::map<int, double> workMs)
      : clock_(clock), ticks_(ticks), workMs_(std::move(workMs)) {}

  void pollInput() override {
    const int index = static_cast<int>(starts.size());
    starts.push_back(clock_.nowMs());
    if (auto it = workMs_.find(index); it != workMs_.end()) clock_.advance(it->second);
  }
  bool quitRequested() const override { return static_cast<int>(starts.size()) >= ticks_; }

  std::vector<double> starts;

 private:
  rt::ManualClock& clock_;
  int ticks_;
  std::map<int, double> workMs_;
};

// Tick start times in tick lengths, for a run whose tick 2 does `work` tick lengths of work.
TEST(LoopPacing, KeepsItsScheduleCatchesUpLateTicksAndStartsAfreshAfterAStall) {
  struct Case {
    const char* what;
    std::map<int, double> workTicks;
    std::vector<double> startTicks;
  };
  const std::vector<Case> cases = {
      {"nothing to do", {}, {0, 1, 2, 3, 4, 5}},
      {"work shorter than a tick", {{1, 0.4}, {2, 0.9}}, {0, 1, 2, 3, 4, 5}},
      {"a tick three long: the next two run at once", {{2, 3}}, {0, 1, 2, 5, 5, 5, 6, 7}},
      {"just short of a stall: still caught up", {{2, 5.5}}, {0, 1, 2, 7.5, 7.5, 7.5, 7.5, 7.5, 8, 9}},
      {"a stall: the schedule starts from its end", {{2, 6.5}}, {0, 1, 2, 8.5, 9.5, 10.5}},
      {"a long stall", {{2, 200}}, {0, 1, 2, 202, 203}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    rt::ManualClock clock;
    rt::Loop loop(clock, 30);
    const double tick = loop.tickMs();
    std::map<int, double> workMs;
    for (const auto& [index, ticks] : c.workTicks) workMs[index] = ticks * tick;
    TimedWork work(clock, static_cast<int>(c.startTicks.size()), workMs);
    loop.setParticipant(&work);
    loop.run();
    ASSERT_EQ(work.starts.size(), c.startTicks.size());
    for (std::size_t i = 0; i < c.startTicks.size(); ++i)
      EXPECT_NEAR(work.starts[i], c.startTicks[i] * tick, 1e-6) << "tick " << i;
    EXPECT_EQ(loop.tickCount(), c.startTicks.size());
  }
}

// Timers and tweens see the time the loop waited: a delayed call is due after the run's wait.
TEST(LoopPacing, TheWaitBetweenTicksIsClockTimeForTimers) {
  rt::ManualClock clock;
  rt::Loop loop(clock, 30);
  TimedWork work(clock, 31, {});
  int calls = 0;
  double calledAt = -1;
  loop.timers().after(1000, [&] {
    ++calls;
    calledAt = clock.nowMs();
  });
  loop.setParticipant(&work);
  loop.run();
  EXPECT_EQ(calls, 1);
  EXPECT_NEAR(calledAt, 1000, 1e-6);
}

TEST(LoopPacing, AParticipantAlreadyQuittingGetsNoTick) {
  rt::ManualClock clock;
  rt::Loop loop(clock, 30);
  TimedWork work(clock, 0, {});
  loop.setParticipant(&work);
  loop.run();
  EXPECT_TRUE(work.starts.empty());
  EXPECT_EQ(clock.nowMs(), 0);
}

}  // namespace
