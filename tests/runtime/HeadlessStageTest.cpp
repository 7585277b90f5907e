/*
 * Checks the test harness itself, on two points other tests lean on: advancing time runs enough
 * whole ticks to fire a timer due at the very end, and a press given in design coordinates is
 * mapped to the screen before it reaches an object.
 */
#include <gtest/gtest.h>

#include "runtime/PointerEvent.h"
#include "runtime/Shape.h"
#include "support/HeadlessStage.h"

namespace {

using testsupport::HeadlessStage;

TEST(HeadlessStage, AdvancingTimeReachesTimersDueAtItsEnd) {
  HeadlessStage h(64, 48);
  h.tick(5);  // from here, 33 ticks of 1000/30 ms add up to a hair under 1100 ms
  int fired = 0;
  // The summed ticks end slightly before the due time, so the timer fires only if that rounding
  // gap is allowed for.
  h.loop().timers().after(1100, [&] { ++fired; });
  h.advanceTime(1100);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(h.loop().tickCount(), 5u + 33u);
}

TEST(HeadlessStage, PressesAtDesignCoordinatesGoThroughTheMapping) {
  HeadlessStage h(200, 100);
  h.setMapping({0.5, 20, 10});  // design 0,0 -> screen 20,10; half size
  auto layer = std::make_shared<rt::Container>();
  layer->setName("layer_mc");
  // The layer repeats the mapping by hand, since the mapping converts presses and does not move
  // what is on the stage.
  layer->setScale(0.5);
  layer->setPosition(20, 10);
  auto button = std::make_shared<rt::Shape>();
  rt::ShapeStyle fill;
  fill.fill = rt::Color{255, 0, 0};
  button->addRect({0, 0, 100, 60}, fill);
  button->setName("btn_mc");
  button->setPosition(200, 100);
  layer->addChild(button);
  h.stage().addChild(layer);
  ASSERT_EQ(h.find("layer_mc/btn_mc"), button);
  rt::Point local{-1, -1};
  button->on<rt::PointerEvent>(rt::PointerEvent::POINTER_DOWN,
                               [&](rt::PointerEvent& e) { local = {e.localX, e.localY}; });
  // Design (250, 130) becomes screen (20 + 125, 10 + 65) = (145, 75). Undoing the layer gives
  // (250, 130) again, and taking off the button's (200, 100) leaves the local point (50, 30).
  h.press({250, 130});
  EXPECT_DOUBLE_EQ(local.x, 50);
  EXPECT_DOUBLE_EQ(local.y, 30);
  EXPECT_DOUBLE_EQ(h.stage().pointerPosition().x, 20 + 250 * 0.5);
}

}  // namespace
