/*
 * Verifies that the stage presents a frame only when something visible has changed. Every test
 * builds a scene of many object kinds, lets one tick draw it, then counts the frames presented
 * over further ticks. A table of single changes covers properties, text, pictures, masks, the
 * child list and window events, each with the answer whether it should cost a frame. The remaining
 * tests cover things that change by themselves, such as a looping clip and a blinking caret, and a
 * screenshot, which draws without presenting.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "TextTestSupport.h"
#include "runtime/Bitmap.h"
#include "runtime/EditableText.h"
#include "runtime/Library.h"
#include "runtime/MovieClip.h"
#include "runtime/Picture.h"
#include "runtime/Shape.h"
#include "runtime/TextField.h"
#include "runtime/TiledFill.h"
#include "support/WindowEvents.h"

namespace {

using testsupport::HeadlessStage;
using testsupport::pushEvent;

// The rectangle starts at the shape's own origin and is placed by its position, so x and y read
// back exactly as passed in. The rows that set the same x again rely on this.
rt::ShapePtr square(double x, double y, double side, rt::Color colour) {
  auto s = std::make_shared<rt::Shape>();
  rt::ShapeStyle style;
  style.fill = colour;
  s->addRect({0, 0, side, side}, style);
  s->setPosition(x, y);
  return s;
}

// Makes a new 8 by 8 picture on each call, so two results are different pictures even in the same
// colour.
rt::PicturePtr plainPicture(Uint32 argb) {
  rt::SurfacePtr s = rt::makeArgbSurface(8, 8);
  SDL_FillRect(s.get(), nullptr, argb);
  return rt::Picture::fromSurface(std::move(s), {});
}

// The two keyframes of a clip name the same symbol and the same instance and differ only in frame
// and x, so the part moves and nothing else about it changes.
rt::Keyframe partAt(int frame, double x) {
  rt::Keyframe k;
  k.frame = frame;
  k.symbol = "part";
  k.instance = "part_mc";
  k.transform.x = x;
  return k;
}

// A clip of `frames` frames whose one part sits at x 0 from frame 1 and at x 10 from `moveAt`.
std::shared_ptr<rt::ClipDefinition> shuttle(int frames, int moveAt) {
  auto d = std::make_shared<rt::ClipDefinition>();
  d->frames = frames;
  // One layer with two keyframes. With frames 2 and moveAt 2 the part is at x 0 on frame 1 and x
  // 10 on frame 2; with 6 and 4 it spends three frames at each place.
  d->layers.push_back({{partAt(1, 0), partAt(moveAt, 10)}});
  return d;
}

// A still scene of every kind of object: shapes, a text, a picture, a tiled fill, a subtree
// masked by a sibling, one masked by an object outside the tree, a stopped clip and a focused
// field that is not on show. It has presented its first frame.
struct Scene {
  Scene() {
    texttest::registerAndika();
    rt::PackageContents package{"test", {}};
    package.symbols.emplace_back("part", plainPicture(0xFFFFFFFF));
    package.symbols.emplace_back("shuttle", shuttle(2, 2));
    package.symbols.emplace_back("looping", shuttle(6, 4));
    // A joined package gives an empty result, so false means success. The clip further down can be
    // created only after this.
    EXPECT_FALSE(library.join(std::move(package)));

    label->setText("hola");
    label->setPosition(40, 10);
    picture->setPosition(100, 10);
    tiles->setSize(20, 10);
    tiles->setPosition(100, 40);
    inner = group->addChild(square(0, 0, 30, {0, 0, 200}));
    group->setPosition(10, 60);
    group->setMask(groupMask);
    // This mask is never added to the stage, unlike groupMask, so a change to it has to be noticed
    // through the object it masks.
    outside->setMask(outsideMask);
    clip = library.createClip("shuttle");
    // A playing clip would move its part on every tick and the scene would never be still.
    clip->stop();
    clip->setPosition(120, 80);
    // Hidden but still on the stage, so that moving it can be shown to cost no frame.
    field->setVisible(false);
    // The order here sets the child indexes: box starts at 0, so moving it to index 3 in the table
    // is a real reordering.
    for (const rt::DisplayObjectPtr& o : {rt::DisplayObjectPtr(box), rt::DisplayObjectPtr(label), rt::DisplayObjectPtr(picture),
                                          rt::DisplayObjectPtr(tiles), rt::DisplayObjectPtr(group),
                                          rt::DisplayObjectPtr(groupMask), rt::DisplayObjectPtr(outside),
                                          rt::DisplayObjectPtr(clip), rt::DisplayObjectPtr(field)}) {
      stage().addChild(o);
    }
    // Spends the frame that the setup itself causes. Tests count from here, with exactly one frame
    // presented.
    h.tick();
    EXPECT_EQ(stage().framesPresented(), 1u);
  }

  rt::Stage& stage() { return h.stage(); }

  // Frames presented over `ticks` ticks.
  std::uint64_t framesOver(int ticks) {
    const std::uint64_t before = stage().framesPresented();
    h.tick(ticks);
    return stage().framesPresented() - before;
  }

  // Declared first, so it is built before the display objects below and destroyed after their
  // pointers here are released.
  HeadlessStage h{160, 120};
  rt::Library library;
  rt::ShapePtr box = square(10, 10, 20, {200, 0, 0});
  rt::TextFieldPtr label = std::make_shared<rt::TextField>();
  rt::BitmapPtr picture = std::make_shared<rt::Bitmap>(plainPicture(0xFF00FF00));
  std::shared_ptr<rt::TiledFill> tiles = std::make_shared<rt::TiledFill>(plainPicture(0xFF0000FF));
  rt::ContainerPtr group = std::make_shared<rt::Container>();
  rt::DisplayObjectPtr inner;
  rt::ShapePtr groupMask = square(15, 65, 10, {0, 0, 0});
  rt::ShapePtr outside = square(60, 60, 30, {0, 150, 0});
  rt::ShapePtr outsideMask = square(60, 60, 15, {0, 0, 0});
  rt::MovieClipPtr clip;
  rt::EditableTextPtr field = std::make_shared<rt::EditableText>();
};

TEST(FramesOnChange, AStillSceneIsDrawnOnceAndThenPresentsNothingForTwoSeconds) {
  Scene s;
  ASSERT_NE(s.h.display(), nullptr);
  EXPECT_EQ(s.framesOver(60), 0u);
  // One tick in the constructor and the 60 counted ones make 61: only the presenting stops, not
  // the loop.
  EXPECT_EQ(s.h.loop().tickCount(), 61u) << "the loop keeps ticking";
  EXPECT_NEAR(s.h.clock().nowMs(), 61 * s.h.loop().tickMs(), 1e-6) << "and keeps its clock";
}

// One row of the table: a change applied to a fresh scene and whether it should present a frame. A
// setting equal to the current value should not.
struct Cause {
  const char* what;
  std::function<void(Scene&)> change;
  bool presents;
};

TEST(FramesOnChange, EachChangePresentsOneFrameAndASettingThatChangesNothingPresentsNone) {
  // The rows that expect no frame repeat a value from the scene's setup, such as x 10, the text
  // "hola" or frame 1, or touch something not on show. Changing the setup can therefore turn them
  // into real changes. A box moved out of view still costs a frame, because the place it left has
  // to be redrawn.
  const Cause causes[] = {
      {"x", [](Scene& s) { s.box->setX(11); }, true},
      {"the same x", [](Scene& s) { s.box->setX(10); }, false},
      {"y", [](Scene& s) { s.box->setY(12); }, true},
      {"scale", [](Scene& s) { s.box->setScale(1.5); }, true},
      {"rotation", [](Scene& s) { s.box->setRotation(30); }, true},
      {"a whole turn, the same angle", [](Scene& s) { s.box->setRotation(360); }, false},
      {"alpha", [](Scene& s) { s.box->setAlpha(0.5); }, true},
      {"visibility", [](Scene& s) { s.box->setVisible(false); }, true},
      {"width through a named property", [](Scene& s) { s.box->setProperty("width", 40); }, true},
      {"a clip's frame", [](Scene& s) { s.clip->gotoAndStop(2); }, true},
      {"a goto to the frame on show", [](Scene& s) { s.clip->gotoAndStop(1); }, false},
      {"a text", [](Scene& s) { s.label->setText("chau"); }, true},
      {"the same text", [](Scene& s) { s.label->setText("hola"); }, false},
      {"a text's colour", [](Scene& s) { s.label->setColor({0, 0, 255}); }, true},
      {"a shape's drawing", [](Scene& s) { s.box->addEllipse({0, 0, 5, 5}, {}); }, true},
      {"a bitmap's picture", [](Scene& s) { s.picture->setPicture(plainPicture(0xFFFF0000)); }, true},
      {"the same picture", [](Scene& s) { s.picture->setPicture(s.picture->picture()); }, false},
      {"a mirrored bitmap", [](Scene& s) { s.picture->setMirrored(true); }, true},
      {"a tiled fill's size", [](Scene& s) { s.tiles->setSize(30, 10); }, true},
      {"a child added", [](Scene& s) { s.stage().addChild(square(0, 0, 5, {9, 9, 9})); }, true},
      {"a child removed", [](Scene& s) { s.box->removeFromParent(); }, true},
      {"children reordered", [](Scene& s) { s.stage().setChildIndex(s.box.get(), 3); }, true},
      {"a child of a masked container", [](Scene& s) { s.inner->setX(3); }, true},
      {"a mask set", [](Scene& s) { s.box->setMask(s.outsideMask); }, true},
      {"a mask taken away", [](Scene& s) { s.group->setMask(nullptr); }, true},
      {"a mask moved", [](Scene& s) { s.groupMask->setX(20); }, true},
      {"a mask outside the tree moved", [](Scene& s) { s.outsideMask->setX(70); }, true},
      {"an object off the stage moved", [](Scene&) { square(0, 0, 5, {})->setX(3); }, false},
      {"a hidden object moved", [](Scene& s) { s.field->setX(3); }, false},
      {"an object moved where it is not seen", [](Scene& s) { s.box->setPosition(-50, -50); }, true},
      {"the background", [](Scene& s) { s.stage().setBackground({40, 40, 40}); }, true},
      {"a tween started", [](Scene& s) { s.box->tweenTo({{"x", 90}}, 0.0); }, true},
      {"a font registered",
       [](Scene&) { rt::FontRegistry::shared().addFile("Otra", false, "/usr/share/fonts/truetype/andika/Andika-Regular.ttf"); },
       true},
      {"the window resized", [](Scene& s) { SDL_SetWindowSize(s.h.display()->window(), 200, 150); }, true},
      {"the window exposed",
       [](Scene& s) { pushEvent(SDL_WINDOWEVENT, SDL_WINDOWEVENT_EXPOSED, s.h.display()->window()); }, true},
      {"the renderer's targets lost", [](Scene&) { pushEvent(SDL_RENDER_TARGETS_RESET); }, true},
  };
  for (const Cause& c : causes) {
    // A new scene for each row, since an earlier change would alter the values that the next row
    // counts on.
    Scene s;
    c.change(s);
    EXPECT_EQ(s.framesOver(1), c.presents ? 1u : 0u) << c.what;
    // The change must be paid for once: a stage left marked as changed would go on presenting
    // here.
    EXPECT_EQ(s.framesOver(30), 0u) << c.what << ": settled again";
  }
}

TEST(FramesOnChange, ALoopingClipPresentsOnlyTheTicksItsPicturesMove) {
  Scene s;
  auto looping = s.library.createClip("looping");  // six frames; its part moves at frames 4 and 1
  s.stage().addChild(looping);
  // Presents the newly added clip, so that its first appearance is not counted below.
  s.h.tick();
  // 60 ticks play the six frames ten times, and the part moves twice in each round, once at frame
  // 4 and once on returning to frame 1: 20 frames.
  EXPECT_EQ(s.framesOver(60), 20u);
  looping->stop();
  EXPECT_EQ(s.framesOver(60), 0u);
}

TEST(FramesOnChange, AFocusedFieldPresentsEachTurnOfItsCaretOnly) {
  Scene s;
  s.field->setVisible(true);
  s.stage().setFocus(s.field.get());
  // Draws the field and its first caret before the counting starts. It also puts the count one
  // tick past the focus, so the turn at 2000 ms falls inside the 60 ticks.
  s.h.tick();
  EXPECT_TRUE(s.field->caretVisible());
  // The caret turns off at 500 ms, on at 1000, off at 1500, on at 2000.
  EXPECT_EQ(s.framesOver(60), 4u);
  s.stage().setFocus(nullptr);
  // Takes up the frame that losing the focus may cost; after it no caret is left to blink.
  s.h.tick();
  EXPECT_EQ(s.framesOver(60), 0u);
}

TEST(FramesOnChange, AScreenshotDrawsTheWholeFrameWhenNothingChanged) {
  Scene s;
  s.h.tick(5);
  rt::SurfacePtr shot = s.h.capture();
  ASSERT_TRUE(shot);
  // The first point lies in the red box, whose 200 is C8 in hex, and the second in the green
  // picture starting at (100, 10). Both were drawn long before the capture, so it cannot hold only
  // recent changes.
  EXPECT_TRUE(testsupport::colourNear(testsupport::pixelAt(shot.get(), 15, 15), 0xFFC80000));
  EXPECT_TRUE(testsupport::colourNear(testsupport::pixelAt(shot.get(), 102, 12), 0xFF00FF00));
  EXPECT_EQ(s.stage().framesPresented(), 1u) << "a screenshot presents nothing";
}

}  // namespace
