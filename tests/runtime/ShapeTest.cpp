/*
 * Checks how a shape parses path text, which points count as a press on it, and when it reports
 * itself as a single filled rectangle. Parsing is tried both through parsePath and through
 * addPath, which must leave the shape empty on bad text. Hits depend on geometry alone, so a fill
 * with zero alpha still takes presses.
 */
#include <gtest/gtest.h>

#include <string>

#include "runtime/Shape.h"

namespace {

TEST(ShapePath, ParsesAbsoluteCommandsAndRejectsMalformedText) {
  struct Case {
    const char* text;
    bool valid;
    std::size_t commands;
  } cases[] = {
      {"M 0 0 L 10 0 L 10 10 Z", true, 4},
      {"M0,0 L10,0 10,10 Z", true, 4},  // commas, and a repeated command letter
      {"M 0 0 C 1 2 3 4 5 6 Q 7 8 9 10", true, 3},
      {"M -1.5 2e1 L +3 .5", true, 2},
      {"", true, 0},
      {"L 1 1", false, 0},            // no starting point
      {"M 0 0 L 10", false, 0},       // missing argument
      {"M 0 0 X 1 1", false, 0},      // unknown command
      {"M 0 0 l 1 1", false, 0},      // relative commands are not part of the format
      {"M 0 0 L 1 nan", false, 0},
  };
  for (const auto& c : cases) {
    const auto path = rt::Shape::parsePath(c.text);
    // Stops at the first mismatch, since the command count below is read only from a parsed path.
    ASSERT_EQ(path.has_value(), c.valid) << c.text;
    if (path) {
      EXPECT_EQ(path->size(), c.commands) << c.text;
    }
  }
  rt::Shape s;
  EXPECT_FALSE(s.addPath("M 0 0 L", {}));
  EXPECT_TRUE(s.items().empty()) << "a malformed path adds nothing";
}

TEST(ShapeHits, FilledAreasAndStrokesTakePressesWhateverTheirAlpha) {
  rt::Shape s;
  rt::ShapeStyle invisible;
  invisible.fill = rt::Color{0, 0, 0};
  invisible.fillAlpha = 0;
  ASSERT_TRUE(s.addPath("M 0 0 L 100 0 L 0 100 Z", invisible));  // a triangle hit zone
  rt::ShapeStyle outline;
  outline.stroke = rt::Color{0, 0, 0};
  outline.strokeWidth = 10;
  // Centre (250, 50), radius 50 and stroke 10 give a band from 45 to 55 away from the centre:
  // (250, 2) is 48 away and hits, the centre itself misses.
  s.addEllipse({200, 0, 100, 100}, outline);  // a ring: stroke only
  struct Case {
    rt::Point at;
    bool hits;
  } cases[] = {
      {{10, 10}, true},   {{80, 80}, false},  // beyond the triangle's diagonal
      {{250, 2}, true},   {{250, 50}, false}, // ring's edge vs its empty middle
      {{203, 50}, true},  {{150, 50}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(s.hitsContent(c.at), c.hits) << c.at.x << "," << c.at.y;
  const rt::Rect b = s.contentBounds();
  EXPECT_DOUBLE_EQ(b.x, 0);
  EXPECT_DOUBLE_EQ(b.right(), 305) << "half the stroke lies outside the ellipse";
}

TEST(ShapeHits, OnlyOneOpaqueRectangleIsAFilledRectangle) {
  rt::ShapeStyle fill;
  fill.fill = rt::Color{1, 2, 3};
  rt::Shape plain, rounded, faded;
  plain.addRect({1, 2, 3, 4}, fill);
  rounded.addRect({1, 2, 3, 4}, fill, 1);
  // Changed after plain and rounded were added; both must still count as opaque, so a shape may
  // not follow later edits to the caller's style.
  fill.fillAlpha = 0.5;
  faded.addRect({1, 2, 3, 4}, fill);
  ASSERT_TRUE(plain.filledRect().has_value());
  EXPECT_DOUBLE_EQ(plain.filledRect()->box.height, 4);
  EXPECT_DOUBLE_EQ(plain.filledRect()->radius, 0);
  ASSERT_TRUE(rounded.filledRect().has_value());
  EXPECT_DOUBLE_EQ(rounded.filledRect()->radius, 1);
  EXPECT_FALSE(faded.filledRect());
  plain.addEllipse({0, 0, 1, 1}, fill);
  EXPECT_FALSE(plain.filledRect()) << "two items";
}

}  // namespace
