/*
 * Presses, drags and releases MobileButtonMC on a headless stage and checks the events it sends
 * and the frame it shows. The fixture joins a small package made in code, and its button() creates
 * a clip from it, puts it on the stage and records its events in one shared list. Tests call
 * enable() themselves before they expect a press to count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LayoutFixture.h"
#include "kit/buttons/ButtonEvent.h"
#include "kit/buttons/MobileButtonMC.h"
#include "support/HeadlessStage.h"

namespace {

class MobileButtonTest : public ::testing::Test {
 protected:
  testsupport::HeadlessStage h{400, 300};
  rt::Library library;
  // Shared by all buttons of a test, in order of arrival, so a test that makes several clears it
  // before each case.
  std::vector<std::string> events;

  void SetUp() override {
    // Ties the class name used by the clips below to the C++ class; the cast in button() relies on
    // createClip making that type.
    library.classes().bind<MobileButtonMC>("MobileButtonMC");
    rt::PackageContents p;
    p.name = "test";
    p.symbols.emplace_back("test/face", kittest::filledRect(100, 60));
    p.symbols.emplace_back("btn_two", kittest::clipOf(2, "MobileButtonMC", {kittest::placed("test/face", "")}));
    p.symbols.emplace_back("btn_anim", kittest::clipOf(27, "MobileButtonMC", {kittest::placed("test/face", "")}));
    // join hands back a value when it fails, so an empty result is the good one.
    ASSERT_FALSE(library.join(std::move(p)).has_value());
  }

  std::shared_ptr<MobileButtonMC> button(const char* symbol) {
    auto b = std::dynamic_pointer_cast<MobileButtonMC>(library.createClip(symbol));
    b->setPosition(100, 100);
    h.stage().addChild(b);
    for (const char* type : {ButtonEvent::BUTTON_PRESSED, ButtonEvent::BUTTON_RELEASED, ButtonEvent::BUTTON_OUT})
      b->addEventListener(type, [this](rt::Event& e) { events.push_back(e.type()); });
    return b;
  }
};

TEST_F(MobileButtonTest, ReleaseCountsOnlyNearThePressPoint) {
  // The button covers x 100..200, y 100..160 of the stage.
  struct Case { const char* what; rt::Point down; rt::Point up; std::vector<std::string> expected; };
  // The limit is a distance below 20 from the press point, not the button's edge: ending at y 165,
  // past the edge at 160, still counts after 10 px, while 25 px up to y 105 does not, though it is
  // over the button.
  const std::vector<Case> cases = {
      {"release where pressed", {150, 130}, {150, 130}, {"buttonPressed", "buttonReleased"}},
      {"slide 10 px off the edge", {150, 155}, {150, 165}, {"buttonPressed", "buttonReleased"}},
      {"slide 19.9 px", {150, 130}, {169.9, 130}, {"buttonPressed", "buttonReleased"}},
      {"slide exactly 20 px", {150, 130}, {170, 130}, {"buttonPressed", "buttonOut"}},
      {"slide 25 px, still over the button", {150, 130}, {150, 105}, {"buttonPressed", "buttonOut"}},
  };
  for (const auto& c : cases) {
    auto b = button("btn_two");
    b->enable();
    events.clear();
    h.press(c.down);
    h.drag(c.up);
    h.release(c.up);
    EXPECT_EQ(events, c.expected) << c.what;
    // Otherwise the old button would stay at the same spot as the next one.
    b->removeFromParent();
  }
}

TEST_F(MobileButtonTest, TwoFrameButtonShowsItsDownFrameOnlyWhileHeld) {
  auto b = button("btn_two");
  b->enable();
  h.press({150, 130});
  EXPECT_EQ(b->currentFrame(), 2);
  // An odd number of ticks matters: a two-frame clip left looping would go 1, 2, 1 and be caught,
  // while two ticks would bring it back to 2.
  h.tick(3);
  EXPECT_EQ(b->currentFrame(), 2);
  h.release({150, 130});
  EXPECT_EQ(b->currentFrame(), 1);
  h.release({150, 130});  // a second release without a press
  EXPECT_EQ(events, (std::vector<std::string>{"buttonPressed", "buttonReleased"}));
}

TEST_F(MobileButtonTest, AnimatedButtonHoldsOnInsideFrameAndRestsAfterRelease) {
  auto b = button("btn_anim");
  b->insideFrame = 12;
  b->outsideFrame = 27;
  b->enable();
  h.press({150, 130});
  // More ticks than it takes to get from frame 1 to 12, so the clip has to stop there and not just
  // pass through.
  h.tick(20);
  EXPECT_EQ(b->currentFrame(), 12);
  h.release({150, 130});
  EXPECT_EQ(b->currentFrame(), 13);
  h.tick(14);  // 14 .. 27, where it returns to its resting frame
  EXPECT_EQ(b->currentFrame(), 1);
  // Frame 1 alone could also be a loop passing by; the button must have stopped.
  EXPECT_FALSE(b->isPlaying());
}

TEST_F(MobileButtonTest, SelectedShowsPressedFrameAndIgnoresTouches) {
  auto b = button("btn_two");
  b->enable();
  b->setSelected(true);
  EXPECT_EQ(b->currentFrame(), 2);
  h.tap({150, 130});
  EXPECT_TRUE(events.empty());
  b->setSelected(false);
  EXPECT_EQ(b->currentFrame(), 1);
}

TEST_F(MobileButtonTest, DisabledButtonTakesNoPressButAPressUnderWayIsStillReleased) {
  auto b = button("btn_two");
  b->disable();
  h.tap({150, 130});
  EXPECT_TRUE(events.empty());
  b->enable();
  h.press({150, 130});
  // Whoever heard the press must still hear its end, so disabling in between does not swallow the
  // release.
  b->disable();
  h.release({150, 130});
  EXPECT_EQ(events, (std::vector<std::string>{"buttonPressed", "buttonReleased"}));
}

// The layout around the button is scaled to the display; the button's own scale is its art's.
TEST_F(MobileButtonTest, DistanceIsInTheLayoutsUnitsWhateverTheDisplayScale) {
  struct Case { double layoutScale, buttonScale, slidePx; const char* expected; };
  // Slides are in display pixels and are divided by the layout's scale: 39 / 2 = 19.5 counts and
  // 40 / 2 = 20 does not, 9.9 / 0.5 = 19.8 counts and 10 / 0.5 = 20 does not. The button's own
  // scale must stay out of it: 21 px at button scale 3 is out, though 21 / 3 = 7 would count.
  const Case cases[] = {
      {2, 1, 39, ButtonEvent::BUTTON_RELEASED}, {2, 1, 40, ButtonEvent::BUTTON_OUT},
      {0.5, 1, 9.9, ButtonEvent::BUTTON_RELEASED}, {0.5, 1, 10, ButtonEvent::BUTTON_OUT},
      {1, 3, 19, ButtonEvent::BUTTON_RELEASED}, {1, 3, 21, ButtonEvent::BUTTON_OUT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.layoutScale) + " " + std::to_string(c.slidePx));
    auto layout = std::make_shared<rt::Container>();
    layout->setPosition(7, 3);
    layout->setScale(c.layoutScale);
    h.stage().addChild(layout);
    auto b = button("btn_two");
    b->setPosition(10, 10);
    b->setScale(c.buttonScale);
    // button() has put it on the stage; this moves it into the layout, where its position is in
    // layout units.
    layout->addChild(b);
    b->enable();
    // Bounds on the display: at layout scale 2 the left edge is 7 + 2 * 10 = 27 and the width 200,
    // so the press is at x 127. The slides all end over the button, which leaves distance as the
    // deciding factor.
    const rt::Rect r = b->getBounds(nullptr);
    const rt::Point at{r.x + r.width / 2, r.y + r.height / 2};
    events.clear();
    h.press(at);
    h.release({at.x, at.y + c.slidePx});
    EXPECT_EQ(events, (std::vector<std::string>{ButtonEvent::BUTTON_PRESSED, c.expected}));
    layout->removeFromParent();
  }
}

}  // namespace
