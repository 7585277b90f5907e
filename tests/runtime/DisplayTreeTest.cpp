/*
 * Checks the display tree without opening a window: transforms, bounds, opacity, lookup by name,
 * hit testing and tweens. A plain square with known bounds stands in for drawn content, so
 * expected values can be worked out by hand. Most tests build a small tree, change properties on a
 * parent, and look at the effect on a descendant or the reverse. Time comes from a manual clock,
 * so tweens move only when a test advances it and ticks the loop.
 */
#include <gtest/gtest.h>

#include "runtime/Clock.h"
#include "runtime/Container.h"
#include "runtime/Loop.h"
#include "runtime/Stage.h"

namespace {

// A square that covers [0, size) x [0, size) of its own coordinates.
class Square : public rt::DisplayObject {
 public:
  explicit Square(double size) : size_(size) {}
  rt::Rect contentBounds() const override { return {0, 0, size_, size_}; }
  bool hitsContent(rt::Point p) const override { return contentBounds().contains(p); }

 private:
  double size_;
};

std::shared_ptr<Square> square(double size, double x = 0, double y = 0, const char* name = "") {
  auto s = std::make_shared<Square>(size);
  s->setPosition(x, y);
  s->setName(name);
  return s;
}

TEST(DisplayTree, ConcatenatedTransformAndPointConversion) {
  auto stage = std::make_shared<rt::Stage>();
  auto layer = std::make_shared<rt::Container>();
  layer->setScale(2);
  layer->setPosition(10, 20);
  stage->addChild(layer);
  auto child = layer->addChild(square(10, 5, 5));
  child->setRotation(90);
  // From the inside out: rotating {10, 0} by 90 degrees gives {0, 10}, the child's position makes
  // it {5, 15}, the layer's scale {10, 30} and the layer's position {20, 50}.
  const rt::Point g = child->localToGlobal({10, 0});
  EXPECT_NEAR(g.x, 10 + 2 * 5, 1e-9);
  EXPECT_NEAR(g.y, 20 + 2 * (5 + 10), 1e-9);
  const rt::Point back = child->globalToLocal(g);
  EXPECT_NEAR(back.x, 10, 1e-9);
  EXPECT_NEAR(back.y, 0, 1e-9);
  EXPECT_EQ(child->stage(), stage.get());
  layer->removeChild(child.get());
  // The local pointer keeps the child alive after removal, so it can still be asked for its stage.
  EXPECT_EQ(child->stage(), nullptr);
}

TEST(DisplayTree, BoundsWidthAndSettingWidthScales) {
  auto c = std::make_shared<rt::Container>();
  c->addChild(square(10));
  c->addChild(square(10, 30, 5));
  auto hidden = c->addChild(square(100, -50, -50));
  hidden->setVisible(false);
  // The visible squares span 0 to 40 across and 0 to 15 down. Had the hidden one counted, the box
  // would start at -50 and be 100 wide.
  EXPECT_DOUBLE_EQ(c->width(), 40);
  EXPECT_DOUBLE_EQ(c->height(), 15);
  // Setting the width works through the scale, 80 / 40 = 2 on the x axis, and leaves the height
  // alone.
  c->setWidth(80);
  EXPECT_DOUBLE_EQ(c->scaleX(), 2);
  EXPECT_DOUBLE_EQ(c->width(), 80);
  EXPECT_DOUBLE_EQ(c->height(), 15);
}

TEST(DisplayTree, OpacityMultipliesDownTheTree) {
  auto a = std::make_shared<rt::Container>();
  auto b = std::make_shared<rt::Container>();
  auto leaf = square(1);
  a->setAlpha(0.5);
  b->setAlpha(0.5);
  leaf->setAlpha(0.8);
  a->addChild(b);
  b->addChild(leaf);
  EXPECT_DOUBLE_EQ(leaf->concatenatedAlpha(), 0.2);
}

TEST(DisplayTree, ChildrenByNameAndPathAndReordering) {
  auto root = std::make_shared<rt::Container>();
  auto content = std::make_shared<rt::Container>();
  content->setName("content_mc");
  root->addChild(content);
  auto b1 = content->addChild(square(1, 0, 0, "btn1_mc"));
  auto b2 = content->addChild(square(1, 0, 0, "btn2_mc"));
  EXPECT_EQ(root->findByPath("content_mc/btn2_mc"), b2);
  EXPECT_EQ(root->findByPath("content_mc/nope"), nullptr);
  EXPECT_EQ(root->find<Square>("content_mc/btn1_mc"), b1);
  // With b1 taken out of slot 0, b2 drops to 0 and b1 lands at 1. The count of 2 shows that it was
  // moved and not listed twice.
  content->addChild(b1);  // re-adding moves it on top
  EXPECT_EQ(content->getChildIndex(b1.get()), 1);
  EXPECT_EQ(content->numChildren(), 2u);
}

TEST(DisplayTree, HitTestHonoursSwitchesMasksAndVisibility) {
  // The steps below share one tree and build on each other: the overlay stays transparent to
  // presses once switched off, and the button remains the target for its face. Reordering them
  // changes the expected results.
  auto stage = std::make_shared<rt::Stage>();
  auto button = std::make_shared<rt::Container>();
  stage->addChild(button);
  auto face = button->addChild(square(100));
  auto overlay = std::make_shared<rt::Container>();
  overlay->addChild(square(100));
  stage->addChild(overlay);

  // The overlay is on top and takes the press.
  EXPECT_EQ(stage->hitTestPoint({50, 50}, true), overlay->getChildAt(0).get());
  // A decorative overlay lets presses through to what is below.
  overlay->setMouseEnabled(false);
  overlay->setMouseChildren(false);
  EXPECT_EQ(stage->hitTestPoint({50, 50}, true), face.get());
  // A button that keeps its children from presses is the target itself.
  button->setMouseChildren(false);
  EXPECT_EQ(stage->hitTestPoint({50, 50}, true), button.get());
  // A mask limits where the button takes presses; the mask itself takes none.
  auto mask = stage->addChild(square(20));
  // The mask covers 0 to 20 on both axes, so {50, 50} falls outside it and {10, 10} inside. It was
  // added last and lies on top, yet the press at {10, 10} must go to the button beneath.
  button->setMask(mask);
  EXPECT_EQ(stage->hitTestPoint({50, 50}, true), nullptr);
  EXPECT_EQ(stage->hitTestPoint({10, 10}, true), button.get());
  button->setVisible(false);
  EXPECT_EQ(stage->hitTestPoint({10, 10}, true), nullptr);
}

TEST(DisplayTree, TweenOfANamedProperty) {
  rt::ManualClock clock;
  rt::Loop loop(clock, 30);
  auto s = square(10);
  bool done = false;
  // Duration is in seconds while the clock advances in milliseconds, so 500 is half way: x goes
  // from 0 to 50 and alpha from 1 to 0.5. The square is on no stage, and the tween runs all the
  // same.
  s->tweenTo({{"x", 100}, {"alpha", 0}}, 1.0, rt::Easing::linear(), [&] { done = true; });
  clock.advance(500);
  loop.tick();
  EXPECT_NEAR(s->x(), 50, 1e-9);
  EXPECT_NEAR(s->alpha(), 0.5, 1e-9);
  clock.advance(500);
  loop.tick();
  EXPECT_TRUE(done);
  // A tween whose object is gone is dropped quietly.
  s->tweenTo({{"x", 0}}, 1.0);
  // This drops the test's only reference in mid-tween. Nothing is asserted afterwards; the test
  // passes if the next tick gets by without touching the destroyed square.
  s.reset();
  clock.advance(1000);
  loop.tick();
}

}  // namespace
