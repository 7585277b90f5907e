/*
 * Drives timers, tweens and posted work through a loop whose clock moves only when a test moves
 * it, so results don't depend on real time. The fixture's ticks helper steps clock and loop
 * together at 30 ticks a second, about 33.3 ms each. Easing curves are checked on their own,
 * without a loop, against closed formulas.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "runtime/Clock.h"
#include "runtime/Loop.h"

namespace {

class LoopFixture : public ::testing::Test {
 protected:
  rt::ManualClock clock;
  rt::Loop loop{clock, 30};
  // The clock moves before the tick, so work due exactly at the new time runs in that same tick.
  void ticks(int n) {
    for (int i = 0; i < n; ++i) {
      clock.advance(loop.tickMs());
      loop.tick();
    }
  }
};

TEST_F(LoopFixture, DelayedCallRunsOnceWhenDue) {
  int calls = 0;
  loop.timers().after(30000, [&] { ++calls; });
  ticks(899);  // 29 966 ms
  EXPECT_EQ(calls, 0);
  ticks(1);  // 30 000 ms
  EXPECT_EQ(calls, 1);
  ticks(100);
  EXPECT_EQ(calls, 1);
}

TEST_F(LoopFixture, RepeatingTimerFiresAtMostOncePerTickAndCanCancelItself) {
  int fast = 0, slow = 0;
  loop.timers().every(1, [&] { ++fast; });
  // Declared before the call so the callback can capture it by reference; the callback first runs
  // in a later tick, when id is already assigned.
  rt::TimerId id = 0;
  id = loop.timers().every(100, [&] {
    if (++slow == 3) loop.timers().cancel(id);
  });
  // A 1 ms timer falls due many times within a tick but must not catch up, hence 30 calls and not
  // 1000.
  ticks(30);  // one second
  EXPECT_EQ(fast, 30);
  EXPECT_EQ(slow, 3);
  EXPECT_FALSE(loop.timers().isActive(id));
}

TEST(Easing, KnownPoints) {
  struct Case { rt::Easing e; double t; double expected; };
  const std::vector<Case> cases = {
      {rt::Easing::quadOut(), 0.5, 0.75},
      {rt::Easing::quadOut(), 1, 1},
      {rt::Easing::sineIn(), 0.5, 1 - std::cos(M_PI / 4)},
      {rt::Easing::quintOut(), 0.5, 1 - std::pow(0.5, 5)},
      {rt::Easing::backIn(2), 0.5, 0.25 * (3 * 0.5 - 2)},
      {rt::Easing::backOut(2), 0.5, 0.25 * (3 * -0.5 + 2) + 1},
      {rt::Easing::backOut(2), 0, 0},
      {rt::Easing::backOut(2), 1, 1},
  };
  for (const auto& c : cases) EXPECT_NEAR(c.e.apply(c.t), c.expected, 1e-12) << static_cast<int>(c.e.kind) << " t=" << c.t;
  // Back-out overshoots past the end before settling.
  EXPECT_GT(rt::Easing::backOut(2).apply(0.8), 1.0);
}

// Getter and setter refer to v itself, so the variable must outlive the tween.
rt::TweenProperty prop(double& v, const char* name, double target) {
  return rt::TweenProperty{&v, name, [&v] { return v; }, [&v](double x) { v = x; }, [] { return true; }, target};
}

TEST_F(LoopFixture, TweenReachesTargetAndCompletesOnce) {
  double alpha = 0;
  int done = 0;
  loop.tweens().start({prop(alpha, "alpha", 0.85)}, 0.3, rt::Easing::quadOut(), [&] { ++done; });
  ticks(4);  // 133 ms of 300
  const double t = 4 * loop.tickMs() / 300.0;
  // Here t = 133.3 / 300 = 0.444, quad-out gives 0.691, and alpha is about 0.588.
  EXPECT_NEAR(alpha, 0.85 * (-t * (t - 2)), 1e-9);
  ticks(10);
  EXPECT_DOUBLE_EQ(alpha, 0.85);
  EXPECT_EQ(done, 1);
}

TEST_F(LoopFixture, NewTweenOfSamePropertyReplacesAndDropsCompletion) {
  double alpha = 1, x = 0;
  int oldDone = 0, newDone = 0;
  loop.tweens().start({prop(alpha, "alpha", 0)}, 0.3, rt::Easing::quadOut(), [&] { ++oldDone; });
  ticks(3);
  loop.tweens().start({prop(alpha, "alpha", 0.85)}, 0.3, rt::Easing::quadOut(), [&] { ++newDone; });
  ticks(20);
  EXPECT_EQ(oldDone, 0);
  EXPECT_EQ(newDone, 1);
  EXPECT_DOUBLE_EQ(alpha, 0.85);

  // A tween that keeps another property keeps its completion.
  int twoDone = 0;
  loop.tweens().start({prop(alpha, "alpha", 0), prop(x, "x", 10)}, 0.3, rt::Easing::linear(), [&] { ++twoDone; });
  // Takes alpha away from the running pair, which goes on moving x and so still completes.
  loop.tweens().start({prop(alpha, "alpha", 1)}, 0.1);
  ticks(20);
  EXPECT_EQ(twoDone, 1);
  EXPECT_DOUBLE_EQ(x, 10);
  EXPECT_DOUBLE_EQ(alpha, 1);
}

TEST_F(LoopFixture, PostedWorkRunsOnTheNextTick) {
  int ran = 0;
  loop.post([&] { ++ran; });
  EXPECT_EQ(ran, 0);
  ticks(1);
  EXPECT_EQ(ran, 1);
}

}  // namespace
