/*
 * Checks a rounded rectangle first through the list of items it draws, then through the pixels and
 * presses it lets through as a mask. The first test needs no stage; the second is skipped where
 * there is no display.
 */
#include <gtest/gtest.h>

#include "kit/components/roundedshape/RoundedShapeMC.h"
#include "runtime/Shape.h"
#include "support/HeadlessStage.h"

namespace {

TEST(RoundedShape, DrawsOneRectangleWithHalfTheCornerAsRadiusReplacingTheLast) {
  RoundedShapeMC shape;
  shape.drawShape();
  ASSERT_EQ(shape.items().size(), 1u);
  EXPECT_EQ(shape.items()[0].box.width, 100);
  EXPECT_EQ(shape.items()[0].box.height, 100);
  EXPECT_EQ(shape.items()[0].radius, 5);
  EXPECT_EQ(shape.items()[0].style.fill, (rt::Color{255, 255, 255}));
  shape.bgColor = {10, 20, 30};
  // A second call replaces the first item, and the radius is half the corner given: 20 makes 10.
  shape.drawShape(602, 416, 20);
  ASSERT_EQ(shape.items().size(), 1u);
  EXPECT_EQ(shape.items()[0].box.x, 0);
  EXPECT_EQ(shape.items()[0].box.width, 602);
  EXPECT_EQ(shape.items()[0].box.height, 416);
  EXPECT_EQ(shape.items()[0].radius, 10);
  EXPECT_EQ(shape.items()[0].style.fill, (rt::Color{10, 20, 30}));
  EXPECT_EQ(shape.items()[0].style.fillAlpha, 1);
}

// As a mask, the corners cut what lies under them, on screen and for presses.
TEST(RoundedShape, ClipsExactlyAsAMask) {
  testsupport::HeadlessStage h(200, 200);
  if (!h.display()) GTEST_SKIP() << "no video";
  auto content = std::make_shared<rt::Shape>();
  rt::ShapeStyle red;
  red.fill = rt::Color{255, 0, 0};
  content->addRect({0, 0, 200, 200}, red);
  auto window = std::make_shared<rt::Container>();
  auto mask = std::make_shared<RoundedShapeMC>();
  // A corner of 40 makes a radius of 20, and its parent puts the mask at 50 to 150 both ways.
  mask->drawShape(100, 100, 40);
  window->addChild(mask);
  window->setPosition(50, 50);
  h.stage().addChild(content);
  h.stage().addChild(window);
  // The mask is the container, so the shape inside it cuts at the container's position.
  content->setMask(window);
  h.tick();
  auto frame = h.capture();
  const std::uint32_t kRed = 0xFFFF0000;
  EXPECT_TRUE(testsupport::colourNear(testsupport::pixelAt(frame.get(), 100, 100), kRed));
  EXPECT_TRUE(testsupport::colourNear(testsupport::pixelAt(frame.get(), 70, 51), kRed));   // on the straight edge
  // The corner's arc is centred on (70, 70). This point is about 25 pixels from it, beyond the
  // radius of 20, so it is cut.
  EXPECT_FALSE(testsupport::colourNear(testsupport::pixelAt(frame.get(), 52, 52), kRed));  // in the cut corner
  EXPECT_FALSE(testsupport::colourNear(testsupport::pixelAt(frame.get(), 147, 147), kRed));
  EXPECT_FALSE(testsupport::colourNear(testsupport::pixelAt(frame.get(), 30, 100), kRed));
  EXPECT_EQ(h.stage().objectUnder({100, 100}), content.get());
  EXPECT_NE(h.stage().objectUnder({52, 52}), content.get());
}

}  // namespace
