/*
 * Checks the static helpers of PavikFunctions, mostly with tables of inputs and expected results,
 * so that a failure names its case. The random helpers are tested by drawing many times after a
 * fixed seed, and displayObjectResize by a small display object whose content size is given
 * directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "kit/PavikFunctions.h"
#include "runtime/Container.h"
#include "runtime/Random.h"

namespace {

using P = PavikFunctions;

TEST(PavikFunctions, ScalingClampingInterpolation) {
  struct Case { const char* what; double got; double expected; };
  // Covering takes the larger of the two ratios and containing the smaller: for 1024 x 768 into
  // 640 x 400 they are 0.625 and about 0.521. map() goes through the fraction of the first range:
  // 90 in 0..60 is 1.5, limited to 1 and so 0 in the range 10..0, or unlimited 10 - 15 = -5. When
  // min is above max, min wins.
  const std::vector<Case> cases = {
      {"cover 640x400", P::getResizedScale(1024, 768, 640, 400, false), 0.625},
      {"contain 640x400", P::getResizedScale(1024, 768, 640, 400, true), 400.0 / 768},
      {"cover portrait", P::getResizedScale(1024, 768, 768, 1024, false), 1024.0 / 768},
      {"equal ratios", P::getResizedScale(1024, 768, 2048, 1536, true), 2},
      {"limited inside", P::getLimitedValue(5, 0, 10), 5},
      {"limited below", P::getLimitedValue(-3, 0, 10), 0},
      {"limited min above max", P::getLimitedValue(5, 10, 0), 10},
      {"percent middle", P::getPercent(5, 0, 10), 0.5},
      {"percent above", P::getPercent(15, 0, 10), 1},
      {"percent below", P::getPercent(-1, 0, 10), 0},
      {"proportional extrapolates", P::getProportionalValue(1.5, 0, 10), 15},
      {"map", P::map(30, 0, 60, 10, 0), 5},
      {"map limited", P::map(90, 0, 60, 10, 0), 0},
      {"map unlimited", P::map(90, 0, 60, 10, 0, false), -5},
      {"distance", P::distanciaCartesiana(0, 0, 3, 4), 5},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(c.got, c.expected) << c.what;
  // Kept out of the table because NaN equals nothing, itself included, so the comparison there
  // would fail.
  EXPECT_TRUE(std::isnan(P::getLimitedValue(NAN, 0, 100)));
}

TEST(PavikFunctions, AnguloDirections) {
  struct Case { double dx, dy, expected; };
  // With y growing downward the angle runs counterclockwise, so up (0, -1) is 90. Straight right
  // gives 360 and not 0; 0 is kept for the zero vector.
  for (const Case& c : std::vector<Case>{{1, 0, 360}, {0, 1, 270}, {-1, 0, 180}, {0, -1, 90}, {1, 1, 315}, {1, -1, 45}, {0, 0, 0}})
    EXPECT_NEAR(P::angulo(c.dx, c.dy), c.expected, 1e-9) << c.dx << "," << c.dy;
}

TEST(PavikFunctions, FullInt) {
  struct Case { double n; int width; const char* expected; };
  // The width counts digits only, so the minus comes on top: -5 at width 5 is six characters.
  // Fractions are cut towards zero, longer numbers are kept whole, a result of zero carries no
  // sign, and NaN and infinity come out as zeros.
  for (const Case& c : std::vector<Case>{{42, 5, "00042"}, {0, 5, "00000"}, {123456, 5, "123456"}, {7, 1, "7"}, {100, 3, "100"}, {42.9, 5, "00042"}, {NAN, 5, "00000"}, {INFINITY, 5, "00000"}, {-5, 5, "-00005"}, {-42.7, 3, "-042"}, {-123456, 5, "-123456"}, {-0.4, 5, "00000"}})
    EXPECT_EQ(P::fullInt(c.n, c.width), c.expected) << c.n;
}

TEST(PavikFunctions, RandomIntegerCoversItsRangeOnly) {
  // The fixed seed makes the run repeatable; with 2000 draws over five values, missing one of them
  // by chance is practically impossible.
  rt::Random::seed(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int v = P::randomInteger(0, 4);
    ASSERT_GE(v, 0);
    ASSERT_LE(v, 4);
    seen.insert(v);
    ASSERT_EQ(P::randomInteger(0, 0), 0);
  }
  EXPECT_EQ(seen.size(), 5u);
}

TEST(PavikFunctions, RandomizeArrayReturnsANewPermutation) {
  const std::vector<std::string> list = {"a", "b", "c"};
  auto shuffled = P::randomizeArray(list);
  EXPECT_EQ(list, (std::vector<std::string>{"a", "b", "c"}));
  std::sort(shuffled.begin(), shuffled.end());
  EXPECT_EQ(shuffled, list);
  EXPECT_TRUE(P::randomizeArray(std::vector<int>{}).empty());
}

// Every order of three comes out about equally often: a shuffle that keeps the list, or favours
// some orders (a swap with any place instead of the places not yet fixed), fails.
TEST(PavikFunctions, RandomizeArrayDrawsEveryOrderUniformly) {
  rt::Random::seed(12345);
  const std::vector<int> list = {1, 2, 3};
  std::map<std::vector<int>, int> counts;
  const int draws = 6000;
  for (int i = 0; i < draws; ++i) ++counts[P::randomizeArray(list)];
  // An order that never came up has no entry, so the loop below could not notice it.
  ASSERT_EQ(counts.size(), 6u);
  for (const auto& [order, count] : counts) {
    // Each order is expected 1000 times with a standard deviation of about 29, so 90 leaves room
    // for chance. Swapping with any place would give the orders 4/27 or 5/27 of the draws, about
    // 889 or 1111, which is outside it.
    EXPECT_NEAR(count, draws / 6, 90) << order[0] << order[1] << order[2];
  }
}

// Has no drawing, only fixed content bounds, so the width and height measured after a resize come
// from the scale alone.
class Box : public rt::DisplayObject {
 public:
  Box(double w, double h) : w_(w), h_(h) {}
  rt::Rect contentBounds() const override { return {0, 0, w_, h_}; }

 private:
  double w_, h_;
};

TEST(PavikFunctions, DisplayObjectResizeCoverAndContain) {
  Box wide(200, 100);
  // The ratios are 0.5 and 1. Covering uses 1 and leaves the box at 200 x 100; containing, below,
  // uses 0.5 and gives 100 x 50.
  P::displayObjectResize(wide, 100, 100, false);  // cover
  EXPECT_DOUBLE_EQ(wide.width(), 200);
  EXPECT_DOUBLE_EQ(wide.height(), 100);
  Box wide2(200, 100);
  P::displayObjectResize(wide2, 100, 100, true);  // contain
  EXPECT_DOUBLE_EQ(wide2.width(), 100);
  EXPECT_DOUBLE_EQ(wide2.height(), 50);
}

}  // namespace
