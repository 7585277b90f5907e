/*
 * Steps a DivisibleMovement by hand and checks the values it passes through and the events it
 * sends. The fixture ties a manual clock to a loop, so the value moves only as loop.tick() is
 * called, and it logs both event types in heard in the order they come. Setting a value or a limit
 * can send events at once, so tests clear heard just before the step they check.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/movement/divisiblemovement/DivisibleMovement.h"
#include "runtime/Clock.h"
#include "runtime/Loop.h"

namespace {

class DivisibleMovementTest : public ::testing::Test {
 protected:
  DivisibleMovementTest() {
    for (const char* type : {DivisibleMovement::ON_VALUE_CHANGED, DivisibleMovement::ON_MOVEMENT_COMPLETE})
      dm.addEventListener(type, [this, type](rt::Event&) { heard.push_back(type); });
  }
  std::size_t count(const char* type) const {
    std::size_t n = 0;
    for (const auto& t : heard) n += t == type;
    return n;
  }
  // Ticks until the movement completes; the number of ticks it took.
  int ticksToRest(int limit = 200) {
    for (int t = 1; t <= limit; ++t) {
      loop.tick();
      if (!dm.moving()) return t;
    }
    return -1;
  }

  rt::ManualClock clock;
  rt::Loop loop{clock, 30};
  DivisibleMovement dm;
  std::vector<std::string> heard;
};

TEST_F(DivisibleMovementTest, EachTickCoversAQuarterOfTheWayAndLandsExactlyOnTheTarget) {
  struct Case {
    double from, to;
    int ticks;
  };
  // From 0 to -100 the distance left after n ticks is 100 x 0.75^n: 0.56 after 18, which still
  // rounds to -99, and 0.42 after 19, which rounds to -100.
  const Case cases[] = {{0, -100, 19}, {0, -60, 17}, {-60, -59, 3}};  // -59.42 rounds, halves upward, to -59
  dm.setMinValue(-1000);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
    dm.setCurrentValue(c.from);
    heard.clear();
    dm.setGoValue(c.to);
    loop.tick();
    EXPECT_DOUBLE_EQ(dm.currentValue(), c.from + (c.to - c.from) * 0.25);
    // The 1 added is the tick already made above.
    EXPECT_EQ(ticksToRest() + 1, c.ticks);
    EXPECT_EQ(dm.currentValue(), c.to);
    EXPECT_EQ(count(DivisibleMovement::ON_MOVEMENT_COMPLETE), 1u);
    EXPECT_EQ(heard.back(), DivisibleMovement::ON_MOVEMENT_COMPLETE);
  }
}

TEST_F(DivisibleMovementTest, TargetAndValueStayInsideTheRange) {
  dm.setMinValue(-900);
  dm.setGoValue(-5000);
  EXPECT_EQ(dm.goValue(), -900);
  ticksToRest();
  EXPECT_EQ(dm.currentValue(), -900);
  heard.clear();
  dm.setMinValue(-120);  // a shorter list: the value is pulled in at once
  EXPECT_EQ(dm.currentValue(), -120);
  EXPECT_EQ(heard, (std::vector<std::string>{DivisibleMovement::ON_VALUE_CHANGED, DivisibleMovement::ON_MOVEMENT_COMPLETE}));
  heard.clear();
  dm.setGoValue(300);
  // The upper end of the range is 0 without being set here, so a positive target is cut to 0.
  EXPECT_EQ(dm.goValue(), 0);
  ticksToRest();
  EXPECT_EQ(dm.currentValue(), 0);
}

TEST_F(DivisibleMovementTest, ATargetAlreadyReachedCompletesAtOnceAndKillStopsWhereItIs) {
  dm.setMinValue(-500);
  heard.clear();
  dm.setGoValue(0);
  EXPECT_EQ(heard, (std::vector<std::string>{DivisibleMovement::ON_MOVEMENT_COMPLETE}));
  EXPECT_FALSE(dm.moving());

  dm.setGoValue(-400);
  loop.tick();
  loop.tick();
  // Two quarter steps towards -400 give -100, then -175.
  const double stopped = dm.currentValue();
  heard.clear();
  dm.kill();
  EXPECT_TRUE(heard.empty()) << "no events";
  // kill() pulls the target to the current value, which leaves the next tick nothing to cover.
  EXPECT_EQ(dm.goValue(), stopped);
  loop.tick();
  EXPECT_EQ(dm.currentValue(), stopped);
  dm.setCurrentValue(stopped);
  EXPECT_TRUE(heard.empty()) << "the same value changes nothing";
}

}  // namespace
