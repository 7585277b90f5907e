#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <thread>

#include "runtime/Bitmap.h"
#include "runtime/Picture.h"
#include "runtime/RenderContext.h"
#include "runtime/Shape.h"
#include "runtime/TiledFill.h"
#include "support/HeadlessStage.h"
#include "support/PngBytes.h"
#include "support/Shapes.h"

namespace {

using testsupport::colourNear;
using testsupport::ellipse;
using testsupport::filled;
using testsupport::HeadlessStage;
using testsupport::pixelAt;
using testsupport::rect;

constexpr Uint32 kBlack = 0xFF000000, kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF,
                 kYellow = 0xFFFFFF00, kWhite = 0xFFFFFFFF;

// `w` x `h` pixels whose colours come from `paint`.
rt::SurfacePtr painted(int w, int h, const std::function<Uint32(int, int)>& paint) {
  rt::SurfacePtr s = rt::makeArgbSurface(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] = paint(x, y);
  return s;
}

// Such pixels as a picture at twice its design size.
rt::PicturePtr picture(int w, int h, const std::function<Uint32(int, int)>& paint) {
  return rt::Picture::fromSurface(painted(w, h, paint), {});
}

// Runs every case on the GPU renderer and on the software one (whose masks combine on the CPU).
class Render : public ::testing::TestWithParam<bool> {
 protected:
  Render() : h(320, 240, 30, GetParam()) {}
  rt::Stage& stage() { return h.stage(); }
  std::string pngPath(const std::string& name) const {
    return "render_" + name + (GetParam() ? "_software" : "_gpu") + ".png";
  }
  rt::SurfacePtr frame(const std::string& name) {
    EXPECT_TRUE(h.writePng(pngPath(name)));
    return h.capture();
  }
  HeadlessStage h;
};

TEST_P(Render, ShapesBitmapsMasksAndRotationAtProbePoints) {
  ASSERT_NE(h.display(), nullptr);
  EXPECT_EQ(h.stage().renderContext()->customBlendSupported(), !GetParam()) << h.rendererName();
  // A filled rounded rectangle.
  stage().addChild(rect(10, 10, 60, 40, kRed, 10));
  // Left half green, right half blue, at twice its design size: 20 x 10 design units.
  auto halves = picture(40, 20, [](int x, int) { return x < 20 ? kGreen : kBlue; });
  auto plain = std::make_shared<rt::Bitmap>(halves);
  plain->setPosition(100, 10);
  auto mirrored = std::make_shared<rt::Bitmap>(halves);
  mirrored->setMirrored(true);
  mirrored->setPosition(100, 30);
  stage().addChild(plain);
  stage().addChild(mirrored);
  // A yellow square clipped by a circle of diameter 60 centred on (250, 60).
  auto square = stage().addChild(rect(200, 10, 100, 100, kYellow));
  auto circle = std::make_shared<rt::Shape>();
  circle->addEllipse({220, 30, 60, 60}, filled(kWhite));
  stage().addChild(circle);
  square->setMask(circle);
  // 80 x 20 rotated a quarter turn clockwise about its origin: covers x 30..50, y 150..230.
  auto bar = stage().addChild(rect(50, 150, 80, 20, kBlue));
  bar->setRotation(90);

  auto f = frame("probes");
  EXPECT_TRUE(colourNear(pixelAt(f.get(), 40, 30), kRed));
  EXPECT_TRUE(colourNear(pixelAt(f.get(), 11, 11), kBlack)) << "rounded corner left empty";
  EXPECT_TRUE(colourNear(pixelAt(f.get(), 104, 15), kGreen));
  EXPECT_TRUE(colourNear(pixelAt(f.get(), 115, 15), kBlue));
  EXPECT_TRUE(colourNear(pixelAt(f.get(), 104, 35), kBlue)) << "mirrored: blue on the left";
  EXPECT_TRUE(colourNear(pixelAt(f.get(), 115, 35), kGreen));
  EXPECT_TRUE(colourNear(pixelAt(f.get(), 121, 15), kBlack)) << "2x picture drawn at its design size";
  EXPECT_TRUE(colourNear(pixelAt(f.get(), 250, 60), kYellow));
  EXPECT_TRUE(colourNear(pixelAt(f.get(), 205, 15), kBlack)) << "square corner outside the circle";
  EXPECT_TRUE(colourNear(pixelAt(f.get(), 223, 60), kYellow)) << "just inside the circle's edge";
  EXPECT_TRUE(colourNear(pixelAt(f.get(), 216, 60), kBlack)) << "just outside the circle's edge";
  EXPECT_TRUE(colourNear(pixelAt(f.get(), 250, 8), kBlack)) << "the mask itself is not drawn";
  EXPECT_TRUE(colourNear(pixelAt(f.get(), 40, 200), kBlue));
  EXPECT_TRUE(colourNear(pixelAt(f.get(), 80, 160), kBlack)) << "rotated away from where it was";
}

TEST_P(Render, OpacityMultipliesIntoThePixels) {
  auto group = std::make_shared<rt::Container>();
  group->setAlpha(0.5);
  auto s = group->addChild(rect(10, 10, 40, 40, kWhite));
  s->setAlpha(0.5);
  stage().addChild(group);
  auto f = frame("opacity");
  const Uint32 grey = pixelAt(f.get(), 30, 30) & 0xFF;
  EXPECT_NEAR(grey, 64, 3);
}

TEST_P(Render, MasksNestAndFollowRotation) {
  // A rotated rectangular mask cannot use a clip rectangle; a nested mask composes a second layer.
  auto outer = std::make_shared<rt::Container>();
  outer->addChild(rect(0, 0, 200, 200, kGreen));
  stage().addChild(outer);
  auto diamond = rect(100, 20, 80, 80, kWhite);
  diamond->setRotation(45);  // a diamond with its top corner at (100, 20)
  stage().addChild(diamond);
  outer->setMask(diamond);
  auto inner = outer->addChild(rect(0, 0, 200, 200, kRed));
  auto lower = rect(0, 80, 200, 200, kWhite);  // a plain rectangle: clip rectangle path
  outer->addChild(lower);
  inner->setMask(lower);
  auto f = frame("nested_masks");
  EXPECT_TRUE(colourNear(pixelAt(f.get(), 100, 50), kGreen)) << "inside the diamond, above the inner mask";
  EXPECT_TRUE(colourNear(pixelAt(f.get(), 100, 120), kRed)) << "inside both masks";
  EXPECT_TRUE(colourNear(pixelAt(f.get(), 60, 40), kBlack)) << "outside the diamond";
  EXPECT_TRUE(colourNear(pixelAt(f.get(), 100, 170), kBlack)) << "below the diamond's bottom corner";
}

TEST_P(Render, DoubleSizePicturesAreAreaAveragedNotSampled) {
  // One-pixel black and white checks: averaged down to design size they make an even grey;
  // sampling every other pixel would give pure black or white.
  auto checks = picture(64, 64, [](int x, int y) { return (x + y) % 2 ? kWhite : kBlack; });
  auto b = std::make_shared<rt::Bitmap>(checks);
  b->setPosition(10, 10);
  stage().addChild(b);
  EXPECT_DOUBLE_EQ(b->width(), 32);
  auto f = frame("downscale");
  for (rt::Point p : {rt::Point{15, 15}, rt::Point{30, 22}, rt::Point{40, 40}}) {
    EXPECT_NEAR(pixelAt(f.get(), int(p.x), int(p.y)) & 0xFF, 128, 4) << p.x << "," << p.y;
  }
}

TEST_P(Render, UnscaledBitmapsLandOnWholePixels) {
  auto white = picture(8, 8, [](int, int) { return kWhite; });
  auto b = std::make_shared<rt::Bitmap>(white);
  b->setPosition(20.4, 30.6);  // snapped to (20, 31)
  stage().addChild(b);
  auto f = frame("snapping");
  EXPECT_EQ(pixelAt(f.get(), 20, 31), kWhite);
  EXPECT_EQ(pixelAt(f.get(), 23, 34), kWhite);
  EXPECT_EQ(pixelAt(f.get(), 19, 31), kBlack);
  EXPECT_EQ(pixelAt(f.get(), 24, 31), kBlack);
  EXPECT_EQ(pixelAt(f.get(), 20, 30), kBlack);
  EXPECT_EQ(pixelAt(f.get(), 20, 35), kBlack);
}

TEST_P(Render, TiledFillRepeatsFromItsOrigin) {
  // A 10 x 10 design tile: red left half, blue right half.
  auto tile = picture(20, 20, [](int x, int) { return x < 10 ? kRed : kBlue; });
  auto fill = std::make_shared<rt::TiledFill>(tile);
  fill->setSize(45, 10, std::nullopt, false);
  fill->setPosition(10, 100);
  stage().addChild(fill);
  auto f = frame("tiled");
  for (int period = 0; period < 4; ++period) {
    EXPECT_TRUE(colourNear(pixelAt(f.get(), 12 + period * 10, 105), kRed)) << period;
    EXPECT_TRUE(colourNear(pixelAt(f.get(), 17 + period * 10, 105), kBlue)) << period;
  }
  EXPECT_TRUE(colourNear(pixelAt(f.get(), 57, 105), kBlack)) << "stops at its width";
}

TEST_P(Render, LeafImagesAreKeptUntilTheyChange) {
  auto s = rect(10, 10, 40, 40, kRed);
  stage().addChild(s);
  h.tick(3);
  EXPECT_EQ(s->rasterisations(), 1u);
  s->setX(60);  // moving does not redraw
  h.tick();
  EXPECT_EQ(s->rasterisations(), 1u);
  s->setScale(2);  // a new scale on screen does
  h.tick();
  EXPECT_EQ(s->rasterisations(), 2u);
  s->addEllipse({0, 0, 5, 5}, filled(kBlue));  // so does new drawing
  h.tick();
  EXPECT_EQ(s->rasterisations(), 3u);
}

TEST_P(Render, UnusedTexturesAreDropped) {
  auto b = std::make_shared<rt::Bitmap>(picture(8, 8, [](int, int) { return kWhite; }));
  stage().addChild(b);
  h.tick();
  const std::size_t shown = stage().renderContext()->textureCount();
  EXPECT_GE(shown, 1u);
  b->removeFromParent();
  h.tick(static_cast<int>(rt::RenderContext::kUnusedTicksBeforeDrop) + 40);
  EXPECT_LT(stage().renderContext()->textureCount(), shown);
}

TEST_P(Render, AScalingAnimationReusesAFewTexturesAndSettlesOnAnExactOne) {
  auto b = std::make_shared<rt::Bitmap>(picture(256, 256, [](int x, int y) { return (x / 8 + y / 8) % 2 ? kWhite : kRed; }));
  stage().addChild(b);
  for (int i = 0; i <= 40; ++i) {
    b->setScale(0.2 + 0.02 * i);  // 0.2 .. 1.0 over 40 frames
    h.tick();
  }
  EXPECT_LE(stage().renderContext()->textureCount(), 5u) << "not one texture per frame";
  h.tick();  // the scale held still for a frame: a texture of exactly the shown size
  auto f = frame("scaled_settled");
  EXPECT_TRUE(colourNear(pixelAt(f.get(), 2, 2), kRed));
  EXPECT_TRUE(colourNear(pixelAt(f.get(), 6, 2), kWhite));
  EXPECT_TRUE(colourNear(pixelAt(f.get(), 127, 127), kRed));
  EXPECT_TRUE(colourNear(pixelAt(f.get(), 128, 128), kBlack));
}

// A breathing character: one axis shrinks while the other grows.
TEST_P(Render, ASquashAndStretchAnimationReusesItsTexture) {
  auto b = std::make_shared<rt::Bitmap>(picture(256, 256, [](int x, int y) { return (x / 8 + y / 8) % 2 ? kWhite : kRed; }));
  stage().addChild(b);
  for (int i = 0; i <= 40; ++i) {
    b->setScaleX(0.5 - 0.001 * i);
    b->setScaleY(0.5 + 0.001 * i);
    h.tick();
  }
  EXPECT_LE(stage().renderContext()->textureCount(), 2u) << "not one texture per frame";
}

TEST_P(Render, APictureThatDoesNotDecodeKeepsItsSizeAndDrawsNothing) {
  rt::PictureInfo info;
  info.width = 40;
  info.height = 30;
  auto broken = rt::Picture::fromEncoded({0x89, 'P', 'N', 'G', 1, 2, 3}, info);
  auto b = std::make_shared<rt::Bitmap>(broken);
  b->setPosition(10, 10);
  stage().addChild(b);
  EXPECT_DOUBLE_EQ(b->width(), 40);
  EXPECT_EQ(stage().objectUnder({20, 20}), &stage());
  auto f = frame("broken_picture");
  EXPECT_EQ(pixelAt(f.get(), 20, 20), kBlack);
}

// Full-page art keeps only its encoded bytes between textures; every new texture decodes it again.
TEST_P(Render, AnEncodedPictureDrawsAtEachNewSizeAndKeepsItsPresses) {
  // 40 x 20 pixels, 20 x 10 design units: opaque red on the left, transparent on the right.
  auto pixels = painted(40, 20, [](int x, int) { return x < 20 ? kRed : 0x00000000u; });
  rt::PictureInfo info;
  info.width = 20;
  info.height = 10;
  auto b = std::make_shared<rt::Bitmap>(rt::Picture::fromEncoded(testsupport::pngBytes(pixels.get()), info));
  b->setPosition(10, 10);
  stage().addChild(b);
  auto first = frame("encoded_small");
  EXPECT_TRUE(colourNear(pixelAt(first.get(), 14, 14), kRed));
  EXPECT_EQ(pixelAt(first.get(), 25, 14), kBlack);

  b->setScale(3);  // 60 x 30 pixels: a texture of the source's own size
  h.tick();
  auto larger = frame("encoded_large");
  EXPECT_TRUE(colourNear(pixelAt(larger.get(), 35, 30), kRed));
  EXPECT_EQ(pixelAt(larger.get(), 55, 30), kBlack);
  EXPECT_EQ(stage().objectUnder({35, 30}), b.get());
  EXPECT_EQ(stage().objectUnder({55, 30}), &stage());
}

// 64 x 32 pixels, 32 x 16 design units: a red-to-blue ramp on the left half, transparent on the right.
rt::PicturePtr encodedRamp() {
  auto pixels = painted(64, 32, [](int x, int) { return x < 32 ? 0xFF000000u | (255u - x * 8) << 16 | x * 8u : 0u; });
  rt::PictureInfo info;
  info.width = 32;
  info.height = 16;
  return rt::Picture::fromEncoded(testsupport::pngBytes(pixels.get()), info);
}

// Ticks until `done` holds; the worker runs in real time, so this spins (it never sleeps) up to a bound.
bool tickUntil(HeadlessStage& h, const std::function<bool()>& done) {
  for (int i = 0; i < 1'000'000 && !done(); ++i) {
    h.tick();
    std::this_thread::yield();
  }
  return done();
}

// The pixels of `area` in a frame.
std::vector<Uint32> pixelsOf(const SDL_Surface* frame, const SDL_Rect& area) {
  std::vector<Uint32> out;
  for (int y = area.y; y < area.y + area.h; ++y)
    for (int x = area.x; x < area.x + area.w; ++x) out.push_back(pixelAt(frame, x, y));
  return out;
}

// Large pictures of a screen being set up decode on a worker: the first draw decodes nothing and
// shows what a decode on demand would have shown, and presses need no decode either.
TEST_P(Render, APictureDecodedAheadDrawsAndTakesPressesWithoutDecoding) {
  struct Case {
    const char* name;
    double scale;  // 1: a texture half the source's size; 2.5: the source itself
  };
  for (const Case c : {Case{"reduced", 1}, Case{"source_size", 2.5}}) {
    SCOPED_TRACE(c.name);
    auto ahead = std::make_shared<rt::Bitmap>(encodedRamp());
    ahead->setPosition(10, 10);
    ahead->setScale(c.scale);
    auto holder = std::make_shared<rt::Container>();
    holder->addChild(ahead);
    stage().addChild(holder);
    const SDL_Rect area{10, 10, static_cast<int>(32 * c.scale), static_cast<int>(16 * c.scale)};
    const SDL_Point onRamp{area.x + area.w / 4, area.y + area.h / 2};
    const std::uint64_t decodes = rt::Picture::decodesOnDemand();

    bool ready = false;
    stage().decodeAhead(*holder, [&] { ready = true; });
    EXPECT_FALSE(ready);
    auto underWay = h.capture();  // drawn before the worker's result is taken in: nothing of it yet
    EXPECT_EQ(pixelAt(underWay.get(), onRamp.x, onRamp.y), kBlack);
    ASSERT_TRUE(tickUntil(h, [&] { return ready; }));
    auto decodedAhead = h.capture();
    EXPECT_EQ(stage().objectUnder({double(onRamp.x), double(onRamp.y)}), ahead.get());
    EXPECT_EQ(stage().objectUnder({double(area.x + area.w * 3 / 4), double(onRamp.y)}), &stage());
    EXPECT_EQ(rt::Picture::decodesOnDemand(), decodes);

    // The same picture decoded on demand draws the same pixels.
    ahead->setPicture(encodedRamp());
    auto onDemand = h.capture();
    EXPECT_EQ(rt::Picture::decodesOnDemand(), decodes + 1);
    EXPECT_EQ(pixelsOf(decodedAhead.get(), area), pixelsOf(onDemand.get(), area));
    EXPECT_FALSE(colourNear(pixelAt(onDemand.get(), onRamp.x, onRamp.y), kBlack));
    stage().removeChild(holder.get());
  }
}

TEST_P(Render, DecodingAheadIsReadyAtOnceWhenNothingWouldDecode) {
  auto shown = std::make_shared<rt::Bitmap>(encodedRamp());
  auto hidden = std::make_shared<rt::Bitmap>(encodedRamp());
  hidden->setVisible(false);
  auto kept = std::make_shared<rt::Bitmap>(picture(64, 32, [](int, int) { return kRed; }));  // its pixels kept
  auto holder = std::make_shared<rt::Container>();
  for (const auto& b : {shown, hidden, kept}) holder->addChild(b);
  stage().addChild(holder);
  h.tick();  // `shown` has its texture now
  const std::uint64_t decodedAhead = stage().renderContext()->picturesDecodedAhead();
  bool ready = false;
  stage().decodeAhead(*holder, [&] { ready = true; });
  EXPECT_TRUE(ready);
  h.tick();
  EXPECT_EQ(stage().renderContext()->picturesDecodedAhead(), decodedAhead);
}

TEST_P(Render, ADisplayClosedWhileDecodingAheadNeverReportsReady) {
  auto b = std::make_shared<rt::Bitmap>(encodedRamp());
  stage().addChild(b);
  bool ready = false;
  stage().decodeAhead(*b, [&] { ready = true; });
  stage().setDisplay(nullptr);  // waits for the decode under way and drops what it posted
  h.tick(3);
  EXPECT_FALSE(ready);
}

TEST_P(Render, RunawayTransformsDrawNothingAndDoNotDisturbTheRest) {
  stage().addChild(rect(10, 10, 20, 20, kRed));
  auto nan = stage().addChild(rect(0, 0, 50, 50, kBlue));
  nan->setX(std::nan(""));
  auto huge = stage().addChild(rect(0, 0, 50, 50, kGreen));
  huge->setScale(1e12);
  auto masked = stage().addChild(rect(0, 0, 50, 50, kYellow));
  auto farMask = rect(0, 0, 10, 10, kWhite, 3);
  farMask->setScale(1e15);
  stage().addChild(farMask);
  masked->setMask(farMask);
  auto f = frame("runaway");
  EXPECT_TRUE(colourNear(pixelAt(f.get(), 20, 20), kRed));
}

// Whether two frames of one size hold the same pixels everywhere.
bool samePixels(const SDL_Surface* a, const SDL_Surface* b) {
  const SDL_Rect all{0, 0, a->w, a->h};
  return a->w == b->w && a->h == b->h && pixelsOf(a, all) == pixelsOf(b, all);
}

// Checks of 8 x 8 units in two colours over the whole 320 x 240 stage.
rt::DisplayObjectPtr checkedBackdrop() {
  return std::make_shared<rt::Bitmap>(picture(640, 480, [](int x, int y) { return (x / 16 + y / 16) % 2 ? kWhite : kRed; }));
}

struct RectMask {
  rt::DisplayObjectPtr mask;
  rt::ShapePtr innermost;  // the shape that draws its rectangle
};

// How a mask is drawn: clipped to its rectangle, clipped with only the four corners of a rounded
// one composed in layers, or composed whole in layers.
enum class MaskDrawn : std::uint64_t { Clipped = 0, CornersComposed = 4, Composed = 1 };

struct RectMaskCase {
  const char* what;
  std::function<RectMask()> make;
  MaskDrawn drawn;
};

// A container at (x, y) holding `child`.
rt::ContainerPtr wrapping(rt::DisplayObjectPtr child, double x = 0, double y = 0) {
  auto c = std::make_shared<rt::Container>();
  c->addChild(std::move(child));
  c->setPosition(x, y);
  return c;
}

// A mask that draws one filled rectangle clips, rounded corners apart, and shows what the layers
// showed: each such mask is compared with its twin holding one more, transparent, rectangle,
// which draws the same coverage but has to go through the layers.
TEST_P(Render, AMaskDrawingOneFilledRectangleClipsAndShowsWhatTheLayersShow) {
  const RectMaskCase cases[] = {
      {"a bare rectangle", [] {
         auto r = rect(30, 40, 100, 50, kWhite);
         return RectMask{r, r};
       }, MaskDrawn::Clipped},
      {"a clip wrapping one, sized like a slider's frame", [] {
         auto r = rect(0, 0, 100, 100, kWhite);
         auto clip = wrapping(r, 10, 20);
         clip->setWidth(120);
         clip->setHeight(60);
         return RectMask{clip, r};
       }, MaskDrawn::Clipped},
      {"clips nested, moved and mirrored", [] {
         auto r = rect(0, 0, 100, 50, kWhite);
         auto outer = wrapping(wrapping(r, 20, 10), 150, 30);
         outer->setScaleX(-1);
         return RectMask{outer, r};
       }, MaskDrawn::Clipped},
      {"a clip whose other parts draw nothing", [] {
         auto r = rect(40, 30, 90, 70, kWhite);
         auto clip = wrapping(r);
         auto hidden = clip->addChild(rect(0, 0, 300, 200, kWhite));
         hidden->setVisible(false);
         auto clear = clip->addChild(rect(0, 0, 300, 200, kWhite));
         clear->setAlpha(0);
         clip->addChild(std::make_shared<rt::Container>());
         return RectMask{clip, r};
       }, MaskDrawn::Clipped},
      {"a clip wrapping a rounded rectangle", [] {
         auto r = rect(30, 40, 100, 50, kWhite, 6);
         return RectMask{wrapping(r), r};
       }, MaskDrawn::CornersComposed},
      {"a rounded rectangle scaled unevenly and mirrored", [] {
         auto r = rect(0, 0, 80, 40, kWhite, 9);
         auto clip = wrapping(r, 250, 60);
         clip->setScaleX(-1.5);
         clip->setScaleY(2);
         return RectMask{clip, r};
       }, MaskDrawn::CornersComposed},
      {"a rounded rectangle that is mostly corners", [] {
         auto r = rect(30, 40, 40, 30, kWhite, 15);
         return RectMask{r, r};
       }, MaskDrawn::Composed},
      {"a clip wrapping two rectangles", [] {
         auto r = rect(30, 40, 100, 50, kWhite);
         auto clip = wrapping(r);
         clip->addChild(rect(200, 40, 20, 20, kWhite));
         return RectMask{clip, r};
       }, MaskDrawn::Composed},
      {"a clip wrapping a faded rectangle", [] {
         auto r = rect(30, 40, 100, 50, kWhite);
         r->setAlpha(0.5);
         return RectMask{wrapping(r), r};
       }, MaskDrawn::Composed},
      {"a faded clip", [] {
         auto r = rect(30, 40, 100, 50, kWhite);
         auto clip = wrapping(r);
         clip->setAlpha(0.5);
         return RectMask{clip, r};
       }, MaskDrawn::Composed},
      {"a clip wrapping a rotated rectangle", [] {
         auto r = rect(80, 40, 100, 50, kWhite);
         r->setRotation(30);
         return RectMask{wrapping(r), r};
       }, MaskDrawn::Composed},
  };
  rt::RenderContext& ctx = *stage().renderContext();
  const auto drawMasked = [&](const RectMask& m, std::uint64_t& compositions) {
    stage().removeChildren();
    auto content = stage().addChild(checkedBackdrop());
    stage().addChild(m.mask);
    content->setMask(m.mask);
    const std::uint64_t before = ctx.maskCompositions();
    auto f = h.capture();
    compositions = ctx.maskCompositions() - before;
    return f;
  };
  for (const RectMaskCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::uint64_t compositions = 0;
    const RectMask m = c.make();
    const rt::SurfacePtr shortcut = drawMasked(m, compositions);
    EXPECT_EQ(compositions, std::uint64_t(c.drawn));
    if (c.drawn == MaskDrawn::Composed) continue;
    m.innermost->addRect(m.innermost->contentBounds(), filled(kWhite, 0));
    const rt::SurfacePtr layered = drawMasked(m, compositions);
    ASSERT_EQ(compositions, 1u) << "the twin goes through the layers";
    EXPECT_TRUE(samePixels(shortcut.get(), layered.get()));
  }
}

// A masked group (an elliptic mask takes the layers) holding a picture, a shape and a masked inner
// group, beside its mask in a holder; a square masked by a circle outside the tree, which holds
// it whole but for its corners; and a square elsewhere. A full frame composes three masked subtrees.
struct MaskedScene {
  explicit MaskedScene(rt::Stage& shownOn) : stage(shownOn) {
    stage.addChild(holder);
    holder->addChild(group);
    group->setPosition(20, 20);
    group->addChild(std::make_shared<rt::Bitmap>(
        picture(160, 160, [](int x, int y) { return (x / 16 + y / 16) % 2 ? kWhite : kRed; })));
    group->addChild(spot);
    group->addChild(innerGroup);
    innerGroup->setPosition(60, 40);
    innerGroup->addChild(innerContent);
    innerGroup->addChild(innerMask);
    innerContent->setMask(innerMask);
    holder->addChild(groupMask);
    group->setMask(groupMask);
    stage.addChild(loose);
    loose->addChild(rect(0, 0, 50, 50, kGreen));
    loose->setPosition(160, 20);
    looseMask->addEllipse({0, 0, 60, 60}, filled(kWhite));  // cuts the square's corners
    looseMask->setPosition(155, 15);
    loose->setMask(looseMask);
    stage.addChild(elsewhere);
  }
  rt::Stage& stage;
  rt::ContainerPtr holder = std::make_shared<rt::Container>();
  rt::ContainerPtr group = std::make_shared<rt::Container>();
  rt::ShapePtr spot = rect(10, 10, 20, 20, kBlue);
  rt::ContainerPtr innerGroup = std::make_shared<rt::Container>();
  rt::ShapePtr innerContent = rect(0, 0, 60, 60, kYellow);
  rt::ShapePtr innerMask = ellipse(5, 5, 30, 30, kWhite);
  rt::ShapePtr groupMask = ellipse(25, 25, 110, 90, kWhite);
  rt::ContainerPtr loose = std::make_shared<rt::Container>();
  rt::ShapePtr looseMask = std::make_shared<rt::Shape>();
  rt::ShapePtr elsewhere = rect(200, 150, 30, 30, kBlue);
};

struct RecomposeCase {
  const char* what;
  std::function<void(MaskedScene&)> change;
  std::uint64_t compositions;  // in the frame after the change
  bool shows = true;           // the change alters the frame
};

TEST_P(Render, AMaskedSubtreeIsComposedAgainOnlyWhenWhatItShowsChanged) {
  const RecomposeCase cases[] = {
      {"something elsewhere moved", [](MaskedScene& s) { s.elsewhere->setX(205); }, 0},
      {"a part of the group moved", [](MaskedScene& s) { s.spot->setX(14); }, 1},
      {"a part of the group drew anew",
       [](MaskedScene& s) {
         s.spot->clear();
         s.spot->addRect({0, 0, 20, 20}, filled(kYellow));
       },
       1},
      {"the inner group's content moved", [](MaskedScene& s) { s.innerContent->setX(10); }, 2},
      {"the inner mask moved", [](MaskedScene& s) { s.innerMask->setY(12); }, 2},
      {"the group's mask moved", [](MaskedScene& s) { s.groupMask->setX(30); }, 1},
      {"a mask outside the tree moved", [](MaskedScene& s) { s.looseMask->setX(157); }, 1},
      {"what it masks moved by whole pixels within it", [](MaskedScene& s) { s.loose->setX(162); }, 1},
      {"the group moved off its mask", [](MaskedScene& s) { s.group->setX(26); }, 1},
      {"the group and its mask moved by whole pixels", [](MaskedScene& s) { s.holder->setPosition(3, -2); }, 0},
      {"the group and its mask moved by part of a pixel", [](MaskedScene& s) { s.holder->setX(0.6); }, 2},
      {"the group and its mask scaled", [](MaskedScene& s) { s.holder->setScale(1.25); }, 2},
      {"the group faded", [](MaskedScene& s) { s.group->setAlpha(0.6); }, 2},
      {"the group hidden and shown again",
       [](MaskedScene& s) {
         s.group->setVisible(false);
         s.stage.drawFrame();
         s.group->setVisible(true);
       },
       0, false},
      {"the renderer's targets were reset",
       [](MaskedScene& s) {
         SDL_Event reset{};
         reset.type = SDL_RENDER_TARGETS_RESET;
         s.stage.handleEvent(reset);
       },
       3, false},
  };
  rt::RenderContext& ctx = *stage().renderContext();
  for (const RecomposeCase& c : cases) {
    SCOPED_TRACE(c.what);
    stage().removeChildren();
    MaskedScene scene(stage());
    h.tick();
    const rt::SurfacePtr before = h.capture();
    const std::uint64_t composed = ctx.maskCompositions();
    c.change(scene);
    h.tick();
    EXPECT_EQ(ctx.maskCompositions() - composed, c.compositions);
    const rt::SurfacePtr shown = h.capture();
    ctx.releaseCompositions();
    const rt::SurfacePtr afresh = h.capture();
    EXPECT_EQ(samePixels(before.get(), shown.get()), !c.shows);
    EXPECT_TRUE(samePixels(shown.get(), afresh.get())) << "what is kept draws what a fresh composition draws";
  }
}

// A composition shown for longer than textures live unused keeps its parts' textures, so
// composing it again later decodes nothing; once it is not shown, all of it is let go.
TEST_P(Render, AKeptCompositionKeepsItsPartsTexturesUntilItIsNoLongerShown) {
  auto ticker = stage().addChild(rect(300, 220, 10, 10, kBlue));
  h.tick();
  const std::size_t tickerOnly = stage().renderContext()->textureCount();
  auto group = std::make_shared<rt::Container>();
  auto ramp = group->addChild(std::make_shared<rt::Bitmap>(encodedRamp()));
  ramp->setScale(3);
  auto spot = group->addChild(rect(10, 10, 10, 10, kYellow));
  auto mask = rect(0, 0, 90, 40, kWhite, 10);
  stage().addChild(group);
  stage().addChild(mask);
  group->setMask(mask);
  h.tick();
  const std::uint64_t decodes = rt::Picture::decodesOnDemand();
  for (int i = 0; i < static_cast<int>(rt::RenderContext::kUnusedTicksBeforeDrop) + 60; ++i) {
    ticker->setX(300 + i % 2);  // a frame every tick, showing the kept composition
    h.tick();
  }
  spot->setX(20);
  h.tick();
  EXPECT_EQ(rt::Picture::decodesOnDemand(), decodes);
  group->removeFromParent();
  h.tick(static_cast<int>(rt::RenderContext::kUnusedTicksBeforeDrop) + 40);
  EXPECT_EQ(stage().renderContext()->textureCount(), tickerOnly);
}

// A picture still decoding draws nothing; the composition made without it is not kept.
TEST_P(Render, AMaskedPictureArrivingFromTheDecoderIsComposedIn) {
  auto group = std::make_shared<rt::Container>();
  auto ramp = group->addChild(std::make_shared<rt::Bitmap>(encodedRamp()));
  ramp->setScale(3);
  auto mask = rect(0, 0, 90, 40, kWhite, 10);
  stage().addChild(group);
  stage().addChild(mask);
  group->setMask(mask);
  bool ready = false;
  stage().decodeAhead(*group, [&] { ready = true; });
  rt::DisplayObject::startEpoch();  // as the stage does before a frame: nothing changes after it
  const SDL_Point onRamp{20, 24};
  EXPECT_EQ(pixelAt(h.capture().get(), onRamp.x, onRamp.y), kBlack);
  ASSERT_TRUE(tickUntil(h, [&] { return ready; }));
  h.tick();
  const rt::SurfacePtr arrived = h.capture();
  stage().renderContext()->releaseCompositions();
  EXPECT_TRUE(samePixels(arrived.get(), h.capture().get()));
  EXPECT_NE(pixelAt(arrived.get(), onRamp.x, onRamp.y), kBlack);
}

// Pages still to come decode at the size they will be shown at, and stay while what they are
// kept for lives, however long they go unseen; then they age as any texture does.
TEST_P(Render, PicturesDecodedAheadForWhatIsToComeStayUntilShown) {
  rt::RenderContext& ctx = *stage().renderContext();
  auto place = std::make_shared<rt::Container>();  // where they will show
  place->setPosition(10, 10);
  place->setScale(2);
  stage().addChild(place);
  h.tick();
  const std::size_t before = ctx.textureCount();
  auto toCome = std::make_shared<rt::Bitmap>(encodedRamp());
  toCome->setScale(0.75);
  auto notShownYet = wrapping(toCome);
  auto keep = std::make_shared<int>(0);
  bool ready = false;
  ctx.decodeAhead(*notShownYet, place->concatenatedMatrix(), [&] { ready = true; }, keep);
  ASSERT_TRUE(tickUntil(h, [&] { return ready; }));
  h.tick(static_cast<int>(rt::RenderContext::kUnusedTicksBeforeDrop) + 60);
  const std::uint64_t decodes = rt::Picture::decodesOnDemand();
  place->addChild(toCome);
  h.tick();
  EXPECT_EQ(rt::Picture::decodesOnDemand(), decodes);
  EXPECT_NE(pixelAt(h.capture().get(), 14, 20), kBlack);
  toCome->removeFromParent();
  keep.reset();
  h.tick(static_cast<int>(rt::RenderContext::kUnusedTicksBeforeDrop) + 40);
  EXPECT_EQ(ctx.textureCount(), before);
}

// Once a screen is left, the textures of pictures nothing shows any more go at once; those on
// show and those kept for what is to come stay, so showing them again decodes nothing.
TEST_P(Render, PicturesNothingShowsLoseTheirTexturesAtOnceWhenAsked) {
  rt::RenderContext& ctx = *stage().renderContext();
  auto shown = stage().addChild(std::make_shared<rt::Bitmap>(encodedRamp()));
  auto left = stage().addChild(std::make_shared<rt::Bitmap>(encodedRamp()));
  left->setX(100);
  auto toCome = std::make_shared<rt::Bitmap>(encodedRamp());
  auto keep = std::make_shared<int>(0);
  bool ready = false;
  ctx.decodeAhead(*wrapping(toCome), rt::Matrix{}, [&] { ready = true; }, keep);
  ASSERT_TRUE(tickUntil(h, [&] { return ready; }));
  h.tick();
  const std::size_t textures = ctx.textureCount();
  left->removeFromParent();

  stage().dropTexturesNotShown();  // having been drawn in the last frame keeps nothing

  EXPECT_EQ(ctx.textureCount(), textures - 1);
  const std::uint64_t decodes = rt::Picture::decodesOnDemand();
  stage().addChild(toCome)->setY(50);
  shown->setX(1);
  h.tick();
  EXPECT_EQ(rt::Picture::decodesOnDemand(), decodes) << "the shown and the kept ones kept their textures";
  stage().addChild(left);
  h.tick();
  EXPECT_EQ(rt::Picture::decodesOnDemand(), decodes + 1) << "the one left had lost its texture";
}

// A mask composed in layers as large as the screen leaves them at that size while smaller masks
// use them; once its screen has gone they are made again at the size still needed.
TEST_P(Render, TheLayersALargeMaskNeededShrinkOnceItsScreenHasGone) {
  rt::RenderContext& ctx = *stage().renderContext();
  const auto showMasked = [&](double side) {
    auto group = std::make_shared<rt::Container>();
    group->addChild(rect(0, 0, side, side, kBlue));
    auto mask = ellipse(0, 0, side, side, kWhite);
    stage().addChild(group);
    stage().addChild(mask);
    group->setMask(mask);
    h.tick();
    return std::pair{group, mask};
  };
  const std::size_t screenBytes = 4 * 300 * 220;
  {
    auto [large, largeMask] = showMasked(300);  // the screen left, gone with what it showed
    large->removeFromParent();
    largeMask->removeFromParent();
  }
  auto small = showMasked(20);
  ASSERT_GT(ctx.textureBytes(), screenBytes) << "the layers are still the large mask's";

  stage().dropTexturesNotShown();
  small.first->setX(1);
  h.tick();

  EXPECT_LT(ctx.textureBytes(), screenBytes / 4);
  EXPECT_NE(pixelAt(h.capture().get(), 11, 10), kBlack) << "the small mask still composes";
}

// Pieces laid side by side and one above another, 20 units apart, under a scale that makes their
// joins fall between pixels (a platform's middle pieces as pictures, the water's bands as fills):
// each join lies on the pixel edge nearest to it, with no pixel of the background between pieces.
TEST_P(Render, PiecesThatMeetAtANonWholeScaleShareTheirEdges) {
  struct Case {
    double scale;
    rt::Point offset;
  };
  const Case cases[] = {{2.28515625, {3.3, 2.6}}, {2.2875, {10.45, 3.2}}, {1.40625, {5.7, 1.1}}, {0.7321, {2.2, 7.8}},
                        {1.40625, {3.375, 2.375}}};  // joins halfway between pixels
  constexpr int kPieces = 4;
  const Uint32 colours[2] = {kRed, kBlue};
  const std::function<rt::DisplayObjectPtr(int)> kinds[] = {
      [&](int i) { return std::make_shared<rt::Bitmap>(picture(40, 40, [&, i](int, int) { return colours[i % 2]; })); },
      [&](int i) {
        auto fill = std::make_shared<rt::TiledFill>(picture(14, 14, [&, i](int, int) { return colours[i % 2]; }));
        fill->setSize(20, 20, std::nullopt, false);
        return fill;
      },
  };
  for (const auto& kind : kinds) {
    SCOPED_TRACE(&kind == kinds ? "pictures" : "fills");
    for (const Case& c : cases) {
      SCOPED_TRACE(c.scale);
      stage().removeChildren();
      auto strip = std::make_shared<rt::Container>();
      for (int i = 0; i < kPieces; ++i) {
        for (const rt::Point at : {rt::Point{20.0 * i, 0}, rt::Point{0, 20.0 * (i + 1)}}) {
          auto piece = strip->addChild(kind(i));
          piece->setPosition(at.x, at.y);
        }
      }
      strip->setScale(c.scale);
      strip->setPosition(c.offset.x, c.offset.y);
      stage().addChild(strip);
      auto f = h.capture();
      const auto edge = [&](double origin, int i) { return int(std::ceil(origin + 20 * i * c.scale - 0.5)); };
      const int row = edge(c.offset.y, 0) + 2, column = edge(c.offset.x, 0) + 2;
      for (int i = 0; i <= kPieces; ++i) {
        SCOPED_TRACE(i);
        const Uint32 before = i == 0 ? kBlack : colours[(i - 1) % 2], after = i == kPieces ? kBlack : colours[i % 2];
        const int x = edge(c.offset.x, i);
        EXPECT_EQ(pixelAt(f.get(), x - 1, row), before);
        EXPECT_EQ(pixelAt(f.get(), x, row), after);
        // The column's pieces start a piece lower.
        const int y = edge(c.offset.y, i + 1);
        EXPECT_EQ(pixelAt(f.get(), column, y - 1), i == 0 ? kRed : before) << "the row's first piece lies above";
        EXPECT_EQ(pixelAt(f.get(), column, y), after);
      }
    }
  }
}

// A texture shown within half a pixel of its size, at positions between pixels, mirrored or not:
// the pixels whose centres lie inside the shown rectangle are drawn and no others, and each shows a
// texel whose own place lies within a pixel of it.
TEST_P(Render, APictureShownWithinHalfAPixelOfItsSizeLandsWithinAPixelOfItsPlace) {
  struct Case {
    double width, height;  // shown, in pixels: the texture is 120 x 120
    rt::Point at;
    bool mirrored, upsideDown;
  };
  const Case cases[] = {
      {120, 119.5, {10.25, 20.75}, false, false}, {119.6, 120.4, {30.6, 10.4}, false, false},
      {120.5, 119.7, {5.5, 7.3}, true, false},    {119.5, 120.5, {40.2, 150.9}, false, true},
      {120.3, 120.3, {100.8, 60.49}, true, true},
  };
  constexpr int kTexels = 120;
  // Texel (u, v) is coloured (u, v, 0x55).
  auto labelled = picture(kTexels, kTexels, [](int u, int v) { return 0xFF000055u | Uint32(u) << 16 | Uint32(v) << 8; });
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    stage().removeChildren();
    auto b = std::make_shared<rt::Bitmap>(labelled);
    b->setSmoothing(false);
    b->setMirrored(c.mirrored);
    auto holder = wrapping(b);
    holder->setScaleX(c.width / 60);
    holder->setScaleY(c.upsideDown ? -c.height / 60 : c.height / 60);
    holder->setPosition(c.at.x, c.upsideDown ? c.at.y + c.height : c.at.y);
    stage().addChild(holder);
    auto f = h.capture();
    // How far a pixel centre lies from texel `t`'s place along an axis starting at `start`.
    const auto distance = [](double centre, double start, double length, int t, bool reversed) {
      const double step = length / kTexels;
      const double low = reversed ? start + length - (t + 1) * step : start + t * step;
      return std::max({0.0, low - centre, centre - (low + step)});
    };
    int wrongCoverage = 0, wrongPlace = 0;
    for (int y = 0; y < f->h; ++y) {
      for (int x = 0; x < f->w; ++x) {
        const double cx = x + 0.5, cy = y + 0.5;
        const bool inside = cx >= c.at.x && cx < c.at.x + c.width && cy >= c.at.y && cy < c.at.y + c.height;
        const Uint32 p = pixelAt(f.get(), x, y);
        if (inside != (p != kBlack)) ++wrongCoverage;
        if (!inside || p == kBlack) continue;
        const int u = int(p >> 16 & 255), v = int(p >> 8 & 255);
        if (distance(cx, c.at.x, c.width, u, c.mirrored) > 1 || distance(cy, c.at.y, c.height, v, c.upsideDown) > 1) {
          ++wrongPlace;
        }
      }
    }
    EXPECT_EQ(wrongCoverage, 0);
    EXPECT_EQ(wrongPlace, 0);
  }
}

// Rotated pictures far larger than a food, on a full-HD target, partly past its edges: every
// pixel they cover shows the texel that lands there. Texels are painted in 64-pixel blocks whose
// colour names the block, so a texel read from elsewhere (or outside the texture) shows.
class LargeRotatedQuads : public ::testing::TestWithParam<bool> {};

Uint32 blockColour(int x, int y) { return 0xFF000080u | Uint32(x / 64 * 10) << 16 | Uint32(y / 64 * 10) << 8; }

TEST_P(LargeRotatedQuads, ShowTheirOwnTexelsWherePartlyOffTheTarget) {
  struct Case {
    const char* what;
    int width, height;  // the picture's pixels
    double scale;       // 2: one texel a pixel
    double degrees;
    rt::Point position;
  };
  const Case cases[] = {
      {"a falling sign, its top above the screen", 1274, 937, 2, 2, {300, -700}},
      {"the same sign at rest", 1274, 937, 2, -2.2, {330, 60}},
      {"past the left edge, a steep turn", 1400, 1000, 2, -30, {-400, 500}},
      {"magnified past the right and bottom edges", 1200, 900, 3, 91, {2300, 400}},
  };
  HeadlessStage h(1920, 1080, 30, GetParam());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    h.stage().removeChildren();
    auto b = std::make_shared<rt::Bitmap>(picture(c.width, c.height, blockColour));
    b->setScale(c.scale);
    b->setRotation(c.degrees);
    b->setPosition(c.position.x, c.position.y);
    h.stage().addChild(b);
    const rt::SurfacePtr f = h.capture();
    const rt::Matrix toScreen = b->concatenatedMatrix();
    int probed = 0, wrong = 0;
    for (int v = 32; v < c.height; v += 64) {
      for (int u = 32; u < c.width; u += 64) {
        const rt::Point at = toScreen.apply({(u + 0.5) / 2, (v + 0.5) / 2});
        if (at.x < 0 || at.y < 0 || at.x >= f->w || at.y >= f->h) continue;
        ++probed;
        if (!colourNear(pixelAt(f.get(), int(at.x), int(at.y)), blockColour(u, v), 2)) ++wrong;
      }
    }
    EXPECT_GT(probed, 60);
    EXPECT_EQ(wrong, 0) << "of " << probed;
  }
}

INSTANTIATE_TEST_SUITE_P(Renderers, LargeRotatedQuads, ::testing::Values(false, true),
                         [](const auto& testInfo) { return testInfo.param ? "Software" : "Gpu"; });

INSTANTIATE_TEST_SUITE_P(Renderers, Render, ::testing::Values(false, true),
                         [](const auto& testInfo) { return testInfo.param ? "Software" : "Gpu"; });

}  // namespace
