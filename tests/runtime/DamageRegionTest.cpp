/*
 * Exercises how a damage region folds added rectangles together: merging when a shared box costs
 * little extra, staying under a fixed cap, and still covering each added pixel. The tests add
 * rectangles, read back what the region kept, and compare it with an expected set or with sums
 * computed independently. Because the order of the kept rectangles is not part of what is tested,
 * the fixed cases sort both sides before comparing. The last test replaces hand-picked cases with
 * repeatable pseudo-random ones and checks general properties instead of exact results.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/DamageRegion.h"

namespace {

using rt::DamageRegion;

std::vector<SDL_Rect> sorted(std::vector<SDL_Rect> rects) {
  std::sort(rects.begin(), rects.end(), [](const SDL_Rect& a, const SDL_Rect& b) {
    // Comparing all four fields leaves ties only between identical rectangles, so two equal sets
    // sort into the same sequence whatever order they arrived in.
    return a.y != b.y ? a.y < b.y : a.x != b.x ? a.x < b.x : a.w != b.w ? a.w < b.w : a.h < b.h;
  });
  return rects;
}

bool same(const std::vector<SDL_Rect>& a, const std::vector<SDL_Rect>& b) {
  // The size check must come first: this form of std::equal takes no end for the second range and
  // would read past a shorter `b`. The comparison is by position, so callers sort both sides.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const SDL_Rect& x, const SDL_Rect& y) {
           return SDL_RectEquals(&x, &y);
         });
}

std::string listed(const std::vector<SDL_Rect>& rects) {
  std::string out;
  for (const SDL_Rect& r : rects) {
    out += "{" + std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.w) + "," +
           std::to_string(r.h) + "} ";
  }
  return out;
}

// A gap between two 100-pixel-high rectangles side by side adds 100 pixels per column to their box.
constexpr int kWidestCheapGap = int(DamageRegion::kRectCost / 100);

TEST(DamageRegion, MergesWhatOverlapsOrCostsLittleMoreAsOneAndKeepsTheRestApart) {
  struct Case {
    const char* what;
    std::vector<SDL_Rect> added;
    std::vector<SDL_Rect> expected;
  };
  // Integer division rounds down, so g * 100 is at most kRectCost while (g + 1) * 100 exceeds it.
  // With the second square at 100 + g, the box is (200 + g) * 100 pixels against 20000 for the two
  // squares, an extra of g * 100. Starting it at 101 + g adds one more column and tips the
  // balance.
  const int g = kWidestCheapGap;
  const Case cases[] = {
      {"far apart", {{0, 0, 10, 10}, {200, 200, 10, 10}}, {{0, 0, 10, 10}, {200, 200, 10, 10}}},
      {"overlapping", {{0, 0, 20, 20}, {10, 10, 20, 20}}, {{0, 0, 30, 30}}},
      {"one inside the other", {{10, 10, 5, 5}, {0, 0, 50, 50}}, {{0, 0, 50, 50}}},
      {"side by side", {{0, 0, 10, 10}, {10, 0, 10, 10}}, {{0, 0, 20, 10}}},
      {"a gap costing no more than a rectangle", {{0, 0, 100, 100}, {100 + g, 0, 100, 100}}, {{0, 0, 200 + g, 100}}},
      {"a gap costing more than a rectangle",
       {{0, 0, 100, 100}, {101 + g, 0, 100, 100}},
       {{0, 0, 100, 100}, {101 + g, 0, 100, 100}}},
      // The third overlaps neither of the others, but the box of the first two holds it.
      {"a merge reaching a third", {{0, 0, 100, 100}, {0, 150, 20, 20}, {90, 90, 30, 80}}, {{0, 0, 120, 170}}},
      {"empty ones", {{5, 5, 0, 10}, {5, 5, 10, -1}}, {}},
  };
  for (const Case& c : cases) {
    DamageRegion region;
    for (const SDL_Rect& r : c.added) region.add(r);
    const std::vector<SDL_Rect> got(region.rects().begin(), region.rects().end());
    EXPECT_TRUE(same(sorted(got), sorted(c.expected))) << c.what << ": " << listed(sorted(got));
  }
}

TEST(DamageRegion, PastTheCapTheTwoCheapestToMergeBecomeOne) {
  DamageRegion region;
  std::vector<SDL_Rect> expected;
  // 200 pixels apart: each pair's box adds far more than a rectangle costs.
  for (std::size_t i = 0; i < DamageRegion::kMaxRects; ++i) {
    const SDL_Rect r{int(i) * 300, 0, 100, 100};
    region.add(r);
    expected.push_back(r);
  }
  ASSERT_EQ(region.rects().size(), DamageRegion::kMaxRects);
  // The last gains a neighbour 100 pixels away, the nearest pair of all.
  const SDL_Rect last = expected.back();
  // Joining this one to `last` makes a 300 by 100 box, 10000 pixels more than the two hold. Any
  // two earlier neighbours need a 400 by 100 box, 20000 more, so the pair at the end is the one to
  // go and the rest stay as added.
  region.add({last.x + 200, 0, 100, 100});
  expected.back() = {last.x, 0, 300, 100};
  const std::vector<SDL_Rect> got(region.rects().begin(), region.rects().end());
  EXPECT_TRUE(same(sorted(got), sorted(expected))) << listed(sorted(got));
}

TEST(DamageRegion, TellsItsBoundsAndArea) {
  DamageRegion region;
  EXPECT_EQ(region.area(), 0);
  EXPECT_EQ(region.bounds().w, 0);
  region.add({0, 0, 20, 20});
  region.add({100, 100, 20, 20});
  // Area counts only the kept rectangles, 2 * 20 * 20 = 800, while the bounds span the empty space
  // between them as well.
  EXPECT_EQ(region.area(), 800);
  const SDL_Rect bounds = region.bounds();
  const SDL_Rect expected{0, 0, 120, 120};
  EXPECT_TRUE(SDL_RectEquals(&bounds, &expected));
}

// Whatever is added, the rectangles stay disjoint, few, and cover every added pixel.
TEST(DamageRegion, ManyRectanglesStayFewAndDisjointAndCoverAllThatWasAdded) {
  // A fixed seed gives the same rectangles on every run, so a failure can be repeated. The
  // unsigned multiplication wraps by definition, and the shift discards the low bits, which vary
  // least in a generator of this kind.
  std::uint32_t seed = 12345;
  const auto next = [&seed](int below) {
    seed = seed * 1664525u + 1013904223u;
    return int((seed >> 8) % std::uint32_t(below));
  };
  for (int round = 0; round < 20; ++round) {
    // Of the 40 rectangles, the 14 whose index divides by three go to `other` and 26 to `region`,
    // so adding one region to another is tested along with adding single rectangles.
    DamageRegion region, other;
    std::vector<SDL_Rect> added;
    for (int i = 0; i < 40; ++i) {
      // Braces evaluate left to right, which fixes which draw becomes which field. Adding 1 keeps
      // both sides between 1 and 120, so no rectangle is empty and each must be covered.
      const SDL_Rect r{next(1900), next(1060), 1 + next(120), 1 + next(120)};
      (i % 3 == 0 ? other : region).add(r);
      added.push_back(r);
    }
    region.add(other);
    const auto rects = region.rects();
    ASSERT_LE(rects.size(), DamageRegion::kMaxRects);
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < rects.size(); ++i) {
      sum += std::int64_t(rects[i].w) * rects[i].h;
      // Rectangles that merely share an edge do not intersect for SDL, so touching neighbours
      // pass.
      for (std::size_t j = i + 1; j < rects.size(); ++j) EXPECT_FALSE(SDL_HasIntersection(&rects[i], &rects[j]));
    }
    EXPECT_EQ(region.area(), sum);
    for (const SDL_Rect& r : added) {
      // Disjoint rectangles cover `r` when the parts of it they hold add up to all of it.
      std::int64_t covered = 0;
      for (const SDL_Rect& kept : rects) {
        SDL_Rect part{};
        if (SDL_IntersectRect(&r, &kept, &part)) covered += std::int64_t(part.w) * part.h;
      }
      EXPECT_EQ(covered, std::int64_t(r.w) * r.h) << "round " << round;
    }
  }
}

}  // namespace
