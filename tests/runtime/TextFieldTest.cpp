/*
 * Checks how a text field measures, wraps, sizes its box, takes presses and draws, using the
 * Andika fonts that the fixture loads into the shared registry before each test. Some tests only
 * ask a field for its numbers and need no stage. The drawing tests put fields on a headless stage,
 * capture a frame and look for dark pixels, so the background must be white before the capture.
 * Ink bounds come back in screen pixels, while positions and boxes are in design units, so tests
 * that scale the stage convert between the two.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Debug.h"
#include "runtime/FontRegistry.h"
#include "runtime/Stage.h"
#include "runtime/TextDefinition.h"
#include "runtime/TextField.h"
#include "TextTestSupport.h"
#include "support/DebugLines.h"

namespace {

using testsupport::HeadlessStage;
using texttest::Ink;
using texttest::inkIn;
using texttest::inkOf;

// The field names no font and belongs to no stage. Its default font has to resolve to the
// registered Andika, or every width below would be zero.
rt::TextFieldPtr field(const std::string& text, double size = 24, bool bold = false) {
  auto f = std::make_shared<rt::TextField>();
  f->setSize(size);
  f->setBold(bold);
  f->setText(text);
  return f;
}

class TextFieldTest : public ::testing::Test {
 protected:
  // The registry is shared, so it is cleared and filled again here, which undoes what an earlier
  // test did to it. A font that fails to load is a fatal failure in SetUp, and gtest then skips
  // the test body.
  void SetUp() override { texttest::registerAndika(); }
};

TEST_F(TextFieldTest, AccentedTextAndBoldMeasureWider) {
  const auto plain = field("Senor Buho, que dia");
  const auto spanish = field("¡Señor Búho, qué día!");
  const auto bold = field("¡Señor Búho, qué día!", 24, true);
  EXPECT_GT(plain->textWidth(), 100);
  // The accented text also has an opening and a closing exclamation mark that the plain one lacks,
  // so it is wider even if an accented letter advances as far as a bare one.
  EXPECT_GT(spanish->textWidth(), plain->textWidth());
  EXPECT_GT(bold->textWidth(), spanish->textWidth());
  // Measurements are design units: twice the size, twice the width and height.
  const auto twice = field("¡Señor Búho, qué día!", 48);
  EXPECT_NEAR(twice->textWidth(), 2 * spanish->textWidth(), 0.02 * spanish->textWidth());
  EXPECT_NEAR(twice->textHeight(), 2 * spanish->textHeight(), 0.02 * spanish->textHeight());
  EXPECT_GT(spanish->textHeight(), 24);  // room above the capitals for their accents
}

TEST_F(TextFieldTest, WrapsAtTheBoxWidthWithEveryLineAsFullAsItCanBe) {
  const std::string text = "Tomar agua todos los días nos ayuda a crecer sanos y fuertes, ¡y a jugar más!";
  auto f = field(text, 20);
  f->setMultiline(true);
  f->setWordWrap(true);
  // The height of 50 must not cut the text short: the rejoined lines are compared with the whole
  // string below.
  f->setBoxSize(220, 50);
  // The gutter is taken off both sides, so the text has less than the full 220 to run in.
  const double wrapWidth = 220 - 2 * rt::TextField::kGutter;
  const auto& lines = f->layout().lines();
  ASSERT_GE(lines.size(), 3u);
  std::string rejoined;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_LE(lines[i].width, wrapWidth) << lines[i].text;
    // A break uses up the space it falls on, so joining the lines with single spaces has to give
    // back the original text exactly.
    rejoined += (i ? " " : "") + lines[i].text;
    if (i + 1 == lines.size()) break;
    // The next line's first word would not have fitted on this one.
    const std::string nextWord = lines[i + 1].text.substr(0, lines[i + 1].text.find(' '));
    // The longer line is measured in a fresh field that does not wrap. It must use the same size
    // 20 as the wrapped one, or the comparison with the wrap width means nothing.
    EXPECT_GT(field(lines[i].text + " " + nextWord, 20)->textWidth(), wrapWidth) << lines[i].text;
  }
  EXPECT_EQ(rejoined, text);
  EXPECT_NEAR(f->textHeight(), static_cast<double>(lines.size()) * f->layout().lineHeight(), 1e-9);
  f->setBoxSize(1000, 50);
  EXPECT_EQ(f->numLines(), 1u);
}

TEST_F(TextFieldTest, AutoSizeLeftGrowsTheBoxRightAndDownFromItsPosition) {
  auto f = field("Hola", 24);
  f->setPosition(100, 50);
  // The box starts smaller than the text in both directions, so the sizes checked next can only
  // come from the automatic sizing.
  f->setBoxSize(10, 10);
  f->setAutoSize(rt::AutoSize::Left);
  const double g = 2 * rt::TextField::kGutter;
  EXPECT_DOUBLE_EQ(f->boxWidth(), f->textWidth() + g);
  EXPECT_DOUBLE_EQ(f->boxHeight(), f->textHeight() + g);
  const double shortWidth = f->boxWidth();
  // New text alone has to resize the box; automatic sizing is not asked for again.
  f->setText("Hola, ¿cómo estás?");
  EXPECT_GT(f->boxWidth(), shortWidth);
  EXPECT_DOUBLE_EQ(f->x(), 100);
  // The field has no parent, so its bounds in global space start at its own position.
  const rt::Rect bounds = f->getBounds(nullptr);
  EXPECT_DOUBLE_EQ(bounds.x, 100);
  EXPECT_DOUBLE_EQ(bounds.y, 50);
  EXPECT_DOUBLE_EQ(bounds.width, f->boxWidth());

  // A wrapping field keeps its width and grows down.
  f->setMultiline(true);
  f->setWordWrap(true);
  // With wrapping on, the width of 90 is kept as given, while the height of 10 is replaced by what
  // the wrapped lines need.
  f->setBoxSize(90, 10);
  EXPECT_DOUBLE_EQ(f->boxWidth(), 90);
  EXPECT_GE(f->numLines(), 2u);
  EXPECT_DOUBLE_EQ(f->boxHeight(), f->textHeight() + g);
}

TEST_F(TextFieldTest, PressesLandInsideTheBox) {
  auto stage = std::make_shared<rt::Stage>();
  auto f = field("", 24);
  f->setPosition(10, 10);
  f->setBoxSize(100, 40);
  stage->addChild(f);
  EXPECT_EQ(stage->hitTestPoint({60, 30}, true), f.get());  // empty text: the box still takes it
  // The box runs from 10 to 110 across, so 115 is just past its right edge.
  EXPECT_EQ(stage->hitTestPoint({115, 30}, true), nullptr);
}

TEST_F(TextFieldTest, WithoutItsFontDrawsNothingMeasuresZeroAndSaysSoOnce) {
  HeadlessStage h{200, 100};
  texttest::whiten(h);
  // The collector is in place before the field exists, so a message from the first measuring or
  // drawing is caught too.
  testsupport::DebugLines debug;
  auto f = field("¡Hola!");
  f->setFont("Comic");
  h.stage().addChild(f);
  h.capture();
  // Changed text makes the field lay itself out again, so a message repeated per attempt would
  // show up as a second line.
  f->setText("¡Chau!");
  const auto frame = h.capture();
  const auto lines = debug.lines();
  EXPECT_EQ(f->textWidth(), 0);
  EXPECT_EQ(f->textHeight(), 0);
  EXPECT_FALSE(inkOf(frame.get()).any());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("Comic"), std::string::npos);
}

TEST_F(TextFieldTest, FontRegisteredLaterTakesEffect) {
  rt::FontRegistry::shared().clear();
  auto f = field("Más tarde");
  // Measuring once without a font matters: a zero kept from here must not survive the registration
  // that follows, although the field itself is not touched.
  EXPECT_EQ(f->textWidth(), 0);
  texttest::registerAndika();
  EXPECT_GT(f->textWidth(), 0);
}

TEST_F(TextFieldTest, DrawnAgainOnlyWhenTextStyleOrScaleChanges) {
  HeadlessStage h{300, 150};
  auto layer = std::make_shared<rt::Container>();
  h.stage().addChild(layer);
  auto f = field("Puntos: 10");
  layer->addChild(f);
  // Two frames pass but only one drawing is expected, so a field that redraws per frame fails
  // here.
  h.tick(2);
  EXPECT_EQ(f->renderCount(), 1u);
  f->setPosition(20, 30);
  f->setAlpha(0.5);
  f->setText("Puntos: 10");
  h.tick();
  EXPECT_EQ(f->renderCount(), 1u) << "moving, fading or the same text draws nothing again";
  f->setText("Puntos: 20");
  h.tick();
  EXPECT_EQ(f->renderCount(), 2u);
  f->setColor(rt::Color::fromRgb(0x336699));
  h.tick();
  EXPECT_EQ(f->renderCount(), 3u);
  // The scale is set on the parent, since what counts is the scale the field has on screen, not
  // its own.
  layer->setScale(1.5);
  h.tick(2);
  EXPECT_EQ(f->renderCount(), 4u);
}

TEST_F(TextFieldTest, DrawnAtThePixelSizeItHasOnScreen) {
  HeadlessStage h{400, 200};
  texttest::whiten(h);
  auto root = std::make_shared<rt::Container>();
  auto f = field("¡Qué rico!", 20);
  f->setAutoSize(rt::AutoSize::Left);
  root->addChild(f);
  h.stage().addChild(root);
  const auto smallFrame = h.capture();
  root->setScale(3);
  const auto largeFrame = h.capture();
  const Ink small = inkOf(smallFrame.get()), large = inkOf(largeFrame.get());
  ASSERT_TRUE(small.any() && large.any());
  // Ink bounds are inclusive, so a run from pixel 2 to pixel 5 is 5 - 2 + 1 = 4 wide.
  const double smallWidth = small.right - small.left + 1, largeWidth = large.right - large.left + 1;
  EXPECT_NEAR(largeWidth, 3 * smallWidth, 0.06 * largeWidth);
  // Crisp, not a small image stretched: edges stay about a pixel wide, so the share of
  // half-dark pixels falls as the strokes get thicker.
  EXPECT_LT(texttest::edgeShare(largeFrame.get()), 0.7 * texttest::edgeShare(smallFrame.get()));
}

// The alignment probe: one field per alignment, at scale 1 and 2, written to PNG.
TEST_F(TextFieldTest, AlignmentPlacesTheTextInItsBox) {
  for (double scale : {1.0, 2.0}) {
    HeadlessStage h{static_cast<int>(200 * scale), static_cast<int>(250 * scale)};
    texttest::whiten(h);
    auto root = std::make_shared<rt::Container>();
    root->setScale(scale);
    h.stage().addChild(root);
    const rt::TextAlign aligns[] = {rt::TextAlign::Left, rt::TextAlign::Center, rt::TextAlign::Right};
    std::vector<rt::TextFieldPtr> fields;
    for (int i = 0; i < 3; ++i) {
      auto f = field(i == 1 ? "añá\ncentro" : "Ñandú", 20);
      f->setMultiline(true);
      f->setAlign(aligns[i]);
      f->setBoxSize(180, 70);
      // Boxes 70 high placed 80 apart leave a gap of 10, so the area searched for one field holds
      // no ink from another.
      f->setPosition(10, 10 + 80 * i);
      root->addChild(f);
      fields.push_back(f);
    }
    const auto frame = h.capture();
    h.writePng("text_alignment_x" + std::to_string(static_cast<int>(scale)) + ".png");
    const auto px = [scale](double v) { return static_cast<int>(v * scale); };
    const double g = rt::TextField::kGutter;
    for (int i = 0; i < 3; ++i) {
      const auto& f = *fields[i];
      const Ink ink = inkIn(frame.get(), {px(f.x()), px(f.y()), px(180), px(70)});
      ASSERT_TRUE(ink.any()) << i;
      // Back to design units. The right bound is inclusive, so one pixel is added to get the outer
      // edge of the ink.
      const double inkLeft = ink.left / scale, inkRight = (ink.right + 1) / scale;
      const double slack = 4;  // side bearings of the glyphs
      switch (aligns[i]) {
        case rt::TextAlign::Left:
          EXPECT_NEAR(inkLeft, f.x() + g, slack);
          break;
        case rt::TextAlign::Right:
          EXPECT_NEAR(inkRight, f.x() + 180 - g, slack);
          break;
        case rt::TextAlign::Center:
          EXPECT_NEAR((inkLeft + inkRight) / 2, f.x() + 90, slack);
          break;
      }
    }
  }
}

TEST_F(TextFieldTest, AccentsOnCapitalsAreDrawnInsideTheBox) {
  HeadlessStage h{400, 100};
  texttest::whiten(h);
  auto plain = field("AEIOUN", 30);
  auto accented = field("ÁÉÍÓÚÑ", 30);
  for (auto& f : {plain, accented}) {
    f->setAutoSize(rt::AutoSize::Left);
    h.stage().addChild(f);
  }
  // Each field gets its own half of the 400 pixel frame, matching the two areas searched below.
  accented->setX(200);
  const auto frame = h.capture();
  const Ink a = inkIn(frame.get(), {0, 0, 200, 100});
  const Ink b = inkIn(frame.get(), {200, 0, 200, 100});
  ASSERT_TRUE(a.any() && b.any());
  // Neither text has descenders and both start at the same height, so equal bottoms mean the
  // accents did not push the baseline down.
  EXPECT_EQ(a.bottom, b.bottom);
  EXPECT_LT(b.top, a.top - 4) << "the accents stand above the capitals";
  // Ink in row 0 could be an accent cut off by the top edge, so that row has to stay empty.
  EXPECT_GT(b.top, 0);
  EXPECT_LT(b.bottom, accented->boxHeight());
}

// The ring lies around the glyphs, which stay where they were and keep their own colour inside it.
TEST_F(TextFieldTest, AnOutlineRingsTheGlyphsWithoutMovingThem) {
  for (double scale : {1.0, 2.0}) {
    HeadlessStage h{static_cast<int>(220 * scale), static_cast<int>(120 * scale)};
    texttest::whiten(h);
    auto root = std::make_shared<rt::Container>();
    root->setScale(scale);
    h.stage().addChild(root);
    auto plain = field("HOLA", 30, true);
    auto ringed = field("HOLA", 30, true);
    // Only dark pixels count as ink, so with a white fill the ink found for this field is its
    // black ring.
    ringed->setColor(rt::Color::fromRgb(0xFFFFFF));
    ringed->setOutline(4, rt::Color::fromRgb(0x000000));
    for (auto& f : {plain, ringed}) {
      f->setAlign(rt::TextAlign::Center);
      f->setBoxSize(200, 50);
      root->addChild(f);
    }
    plain->setPosition(10, 0);
    ringed->setPosition(10, 60);
    const auto frame = h.capture();
    // The fields sit 60 units apart, so taking this off a position in the lower half gives the
    // matching position in the upper one.
    const int half = static_cast<int>(60 * scale);
    const Ink glyphs = inkIn(frame.get(), {0, 0, frame->w, half});
    const Ink ring = inkIn(frame.get(), {0, half, frame->w, frame->h - half});
    ASSERT_TRUE(glyphs.any() && ring.any()) << scale;
    // The outline width applies outwards on each side and scales with the stage: 4 pixels at scale
    // 1, 8 at scale 2.
    const double r = 4 * scale, slack = 1.5;
    EXPECT_NEAR(ring.left, glyphs.left - r, slack) << scale;
    EXPECT_NEAR(ring.right, glyphs.right + r, slack) << scale;
    EXPECT_NEAR(ring.top - half, glyphs.top - r, slack) << scale;
    EXPECT_NEAR(ring.bottom - half, glyphs.bottom + r, slack) << scale;
    // Inside the H's left stem the white glyph shows through its ring.
    const int y = (glyphs.top + glyphs.bottom) / 2 - static_cast<int>(6 * scale);
    const Ink stem = inkIn(frame.get(), {glyphs.left, y, static_cast<int>(12 * scale), 1});
    ASSERT_TRUE(stem.any());
    // The middle of the dark run in the plain H is as far as possible from the stem's soft edges,
    // and the same point is then read in the ringed copy.
    const int inside = (stem.left + stem.right) / 2;
    EXPECT_LT(texttest::red(frame.get(), inside, y), 128) << "the plain H is dark there";
    EXPECT_GE(texttest::red(frame.get(), inside, y + half), 128) << "the ringed H is white there, scale " << scale;
  }
}

TEST_F(TextFieldTest, DefinitionBuildsTheFieldItDescribes) {
  rt::TextDefinition d;
  d.width = 300;
  d.height = 40;
  d.text = "¿Cómo te llamas?";
  d.size = 28;
  d.color = rt::Color::fromRgb(0x224466);
  d.bold = true;
  d.outlineWidth = 3;
  d.outlineColor = rt::Color::fromRgb(0x101010);
  d.align = rt::TextAlign::Center;
  const auto f = rt::createTextField(d);
  EXPECT_EQ(f->outlineWidth(), 3);
  EXPECT_EQ(f->outlineColor(), d.outlineColor);
  EXPECT_EQ(f->text(), d.text);
  EXPECT_EQ(f->boxWidth(), 300);
  EXPECT_EQ(f->color(), d.color);
  EXPECT_TRUE(f->bold());
  EXPECT_EQ(f->align(), rt::TextAlign::Center);
  EXPECT_FALSE(f->selectable());
  EXPECT_GT(f->textWidth(), 0);
}

}  // namespace
