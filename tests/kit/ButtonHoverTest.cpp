/*
 * Drives a hover button on a headless stage and checks two things together: the events it sends
 * and the frame it stands on. SetUp joins a package with two button symbols to the library;
 * button() makes one, puts it on the stage and appends its events to one shared list in the order
 * they arrive. A button is silent until enable() is called, so a test that expects events enables
 * it first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "LayoutFixture.h"
#include "kit/buttons/ButtonEvent.h"
#include "kit/buttons/ButtonMC.h"
#include "support/HeadlessStage.h"

namespace {

// An 18-frame hover button at (100, 100): its face is 100 x 60, and the "zoned" one reacts only
// to its 40 x 20 zone at the face's top left corner.
class ButtonHoverTest : public ::testing::Test {
 protected:
  testsupport::HeadlessStage h{400, 300};
  rt::Library library;
  std::vector<std::string> events;

  void SetUp() override {
    // Both button clips below name this class, and button() casts what createClip returns to that
    // type.
    library.classes().bind<ButtonMC>("ButtonMC");
    rt::PackageContents p;
    p.name = "test";
    p.symbols.emplace_back("test/face", kittest::filledRect(100, 60));
    p.symbols.emplace_back("test/zone", kittest::filledRect(40, 20));
    p.symbols.emplace_back("btn_plain", kittest::clipOf(18, "ButtonMC", {kittest::placed("test/face", "")}));
    p.symbols.emplace_back("btn_zoned", kittest::clipOf(18, "ButtonMC",
                                                        {kittest::placed("test/face", ""), kittest::placed("test/zone", "zona_mc")}));
    ASSERT_FALSE(library.join(std::move(p)).has_value());
    h.drag({10, 10});  // the pointer starts away from the buttons
  }

  // The cast result is used unchecked, so symbol must be one of the two clips from SetUp. At (100,
  // 100) the face covers x 100..200 and y 100..160, so (150, 130) is on it and (300, 250) is off
  // it. Listening starts before enable(), so an event sent by enabling itself is recorded too.
  std::shared_ptr<ButtonMC> button(const char* symbol) {
    auto b = std::dynamic_pointer_cast<ButtonMC>(library.createClip(symbol));
    b->setPosition(100, 100);
    h.stage().addChild(b);
    for (const char* type : {ButtonEvent::BUTTON_OVER, ButtonEvent::BUTTON_OUT, ButtonEvent::BUTTON_PRESSED,
                             ButtonEvent::BUTTON_RELEASED})
      b->addEventListener(type, [this](rt::Event& e) { events.push_back(e.type()); });
    return b;
  }
};

TEST_F(ButtonHoverTest, EnteringPlaysToTheInsideFrameAndLeavingPlaysBackToRest) {
  auto b = button("btn_plain");
  b->enable();
  h.drag({150, 130});
  EXPECT_EQ(events, (std::vector<std::string>{"buttonOver"}));
  EXPECT_EQ(b->currentFrame(), 2);
  // Going from frame 2 to 10 takes 8 ticks; the other 12 show that the clip really stops there and
  // does not run on.
  h.tick(20);
  EXPECT_EQ(b->currentFrame(), 10);  // holds inside while the pointer stays
  h.drag({300, 250});
  EXPECT_EQ(events, (std::vector<std::string>{"buttonOver", "buttonOut"}));
  EXPECT_EQ(b->currentFrame(), 11);
  h.tick(7);  // 12 .. 18, which returns to the resting frame
  EXPECT_EQ(b->currentFrame(), 1);
  EXPECT_FALSE(b->isPlaying());
}

TEST_F(ButtonHoverTest, PressAndClickOnTheZoneAreSent) {
  auto b = button("btn_plain");
  b->enable();
  h.drag({150, 130});
  h.tap({150, 130});
  EXPECT_EQ(events, (std::vector<std::string>{"buttonOver", "buttonPressed", "buttonReleased"}));
}

TEST_F(ButtonHoverTest, OnlyTheZoneChildReactsWhenThereIsOne) {
  auto b = button("btn_zoned");
  b->enable();
  EXPECT_EQ(&b->area(), b->getChildByName("zona_mc").get());
  // On the stage the zone covers x 100..140 and y 100..120, so this point is inside the face only,
  // while (110, 110) below is inside both.
  h.drag({180, 150});  // on the face, off the zone
  h.tap({180, 150});
  EXPECT_TRUE(events.empty());
  h.drag({110, 110});
  h.tap({110, 110});
  EXPECT_EQ(events, (std::vector<std::string>{"buttonOver", "buttonPressed", "buttonReleased"}));
}

TEST_F(ButtonHoverTest, ASelectedButtonIgnoresThePointer) {
  auto b = button("btn_plain");
  b->enable();
  b->setSelected(true);
  h.drag({150, 130});
  h.tap({150, 130});
  h.drag({300, 250});
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(b->currentFrame(), 1);
}

TEST_F(ButtonHoverTest, EnabledUnderThePointerItActsAsIfThePointerHadJustComeIn) {
  auto b = button("btn_plain");
  h.drag({150, 130});
  EXPECT_TRUE(events.empty());
  // The pointer does not move after this, so the buttonOver can only come from enable() itself.
  b->enable();
  EXPECT_EQ(events, (std::vector<std::string>{"buttonOver"}));
  EXPECT_EQ(b->currentFrame(), 2);
}

TEST_F(ButtonHoverTest, DisabledItHearsNothingAndCanGoBackToRest) {
  auto b = button("btn_plain");
  b->enable();
  h.drag({150, 130});
  h.tick(3);
  // The clip is still on its way to frame 10 here, so this also checks that the running animation
  // is cut short.
  b->disable(/*backToIniFrame=*/true);
  EXPECT_EQ(b->currentFrame(), 1);
  EXPECT_FALSE(b->isPlaying());
  events.clear();
  h.drag({300, 250});
  h.drag({150, 130});
  h.tap({150, 130});
  EXPECT_TRUE(events.empty());
  b->enable();  // enabled twice under the pointer: each says so, but its listeners are not doubled
  b->enable();
  EXPECT_EQ(events, (std::vector<std::string>{"buttonOver", "buttonOver"}));
  events.clear();
  h.tap({150, 130});
  // A listener added a second time by the repeated enable() would make this count 2.
  EXPECT_EQ(std::count(events.begin(), events.end(), "buttonPressed"), 1);
  EXPECT_EQ(std::count(events.begin(), events.end(), "buttonReleased"), 1);
}

}  // namespace
