#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "TextTestSupport.h"
#include "runtime/Bitmap.h"
#include "runtime/BackBufferAge.h"
#include "runtime/Picture.h"
#include "runtime/ScreenBuffer.h"
#include "runtime/Screenshot.h"
#include "runtime/Shape.h"
#include "runtime/TextField.h"
#include "support/HeadlessStage.h"
#include "support/Shapes.h"
#include "support/WindowEvents.h"

namespace {

using testsupport::ellipse;
using testsupport::HeadlessStage;
using testsupport::pixelAt;
using testsupport::pushEvent;
using testsupport::rect;

rt::PicturePtr painted(int w, int h, const std::function<Uint32(int, int)>& paint) {
  rt::SurfacePtr s = rt::makeArgbSurface(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] = paint(x, y);
  return rt::Picture::fromSurface(std::move(s), {});
}

// Every pixel varies, so a part drawn a pixel off or not at all shows.
rt::PicturePtr gradient(int w, int h) {
  return painted(w, h, [](int x, int y) {
    return 0xFF000000u | Uint32(x * 255 / 320) << 16 | Uint32(y * 255 / 240) << 8 | Uint32((x ^ y) & 0x3F);
  });
}

// A picture without alpha: it hides what lies under it.
rt::PicturePtr opaqueTiles(int w, int h) {
  rt::SurfacePtr s{SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888)};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] = (x / 5 + y / 5) % 2 ? 0xE0C040 : 0x406020;
  return rt::Picture::fromSurface(std::move(s), {});
}

rt::PicturePtr checks(int side) {
  return painted(side, side, [](int x, int y) { return (x / 3 + y / 3) % 2 ? 0xFFFFFFFFu : 0xFF2040C0u; });
}

// A screen of the kinds of objects a frame redraws in part: a picture behind everything, a plain
// shape, a half-transparent one, a rotated picture, a picture shown larger than its pixels, a
// text, a group masked by a circle (composed in a layer), one masked by a rectangle (clipped), and
// a container moving its children.
// How frames are kept between presents: the software renderer's window pixels, a GPU's back
// buffer (the offscreen driver's is never swapped), a texture copied to it at each present, or a
// back buffer never swapped whose drawn rectangles are copied to the window (here: noted).
enum class Kept { InWindow, InBackBuffer, InTexture, CopiedOut };

struct Screen {
  explicit Screen(Kept kept) : h(320, 240, 30, kept == Kept::InWindow) {
    if (kept == Kept::InTexture && h.display()) stage().screenBuffer()->keepFramesInTexture();
    if (kept == Kept::CopiedOut && h.display()) {
      stage().screenBuffer()->copyToWindowBy([this](const SDL_Rect& r, int height) { copiedOut.push_back({r, height}); });
    }
    texttest::registerAndika();
    background = std::make_shared<rt::Bitmap>(gradient(640, 480));
    stage().addChild(background);
    box = stage().addChild(rect(40, 30, 30, 20, 0xC02020));
    ghost = stage().addChild(ellipse(60, 40, 40, 30, 0x2020E0, 0.6));
    spinner = std::make_shared<rt::Bitmap>(checks(24));
    spinner->setPosition(200, 40);
    spinner->setRotation(20);
    stage().addChild(spinner);
    magnified = std::make_shared<rt::Bitmap>(checks(12));
    magnified->setPosition(250.25, 20);
    magnified->setScale(2.7);
    stage().addChild(magnified);
    label->setText("hola");
    label->setPosition(140, 10);
    stage().addChild(label);

    circled->setPosition(30, 120);
    circled->addChild(rect(0, 0, 80, 80, 0x20A020));
    circledPart = circled->addChild(rect(10, 10, 20, 50, 0xE0E020));
    circleMask = ellipse(35, 125, 70, 70, 0xFFFFFF);
    stage().addChild(circled);
    stage().addChild(circleMask);
    circled->setMask(circleMask);

    clipped->setPosition(140, 120);
    clipped->addChild(rect(0, 0, 60, 60, 0x802080));
    clippedPart = clipped->addChild(ellipse(-10, 20, 30, 30, 0x20E0E0));
    clipMask = rect(145, 125, 50, 50, 0xFFFFFF);
    stage().addChild(clipped);
    stage().addChild(clipMask);
    clipped->setMask(clipMask);

    underTile = stage().addChild(rect(115, 165, 10, 10, 0xFF00FF));
    tile = std::make_shared<rt::Bitmap>(opaqueTiles(60, 60));
    tile->setPosition(100, 150);
    stage().addChild(tile);

    rounded->setPosition(240, 70);
    rounded->addChild(rect(0, 0, 60, 60, 0x3060A0));
    roundedPart = rounded->addChild(rect(8, 8, 6, 6, 0xF0F0F0));
    roundedTile = std::make_shared<rt::Bitmap>(opaqueTiles(30, 30));
    roundedTile->setPosition(1, 36);  // 15 x 15, beside the lower left corner
    rounded->addChild(roundedTile);
    roundedMask = rect(244, 74, 52, 52, 0xFFFFFF, 10);
    stage().addChild(rounded);
    stage().addChild(roundedMask);
    rounded->setMask(roundedMask);

    edge = stage().addChild(rect(-1990, 200, 2000, 30, 0x208080));  // all but its end off the screen

    pair->setPosition(230, 150);
    pair->addChild(rect(0, 0, 20, 20, 0xF08000));
    pair->addChild(ellipse(15, 15, 20, 20, 0x00F080, 0.8));
    stage().addChild(pair);
    h.tick();
  }

  rt::Stage& stage() { return h.stage(); }

  HeadlessStage h;
  // The rectangles copied to the window, with the height of the drawable they were copied from.
  std::vector<std::pair<SDL_Rect, int>> copiedOut;
  rt::BitmapPtr background;
  rt::DisplayObjectPtr box, ghost;
  rt::BitmapPtr spinner, magnified;
  rt::TextFieldPtr label = std::make_shared<rt::TextField>();
  rt::ContainerPtr circled = std::make_shared<rt::Container>();
  rt::DisplayObjectPtr circledPart;
  rt::ShapePtr circleMask;
  rt::ContainerPtr clipped = std::make_shared<rt::Container>();
  rt::DisplayObjectPtr clippedPart;
  rt::ShapePtr clipMask;
  rt::DisplayObjectPtr underTile;
  rt::BitmapPtr tile;
  rt::ContainerPtr rounded = std::make_shared<rt::Container>();
  rt::DisplayObjectPtr roundedPart;
  rt::BitmapPtr roundedTile;
  rt::ShapePtr roundedMask;
  rt::DisplayObjectPtr edge;
  rt::ContainerPtr pair = std::make_shared<rt::Container>();
};

// Pixels at which two frames differ, and the first of them.
struct Difference {
  int count = 0;
  int x = -1, y = -1;
  Uint32 kept = 0, fresh = 0;
};

Difference compare(const SDL_Surface* kept, const SDL_Surface* fresh) {
  Difference d;
  for (int y = 0; y < fresh->h; ++y) {
    for (int x = 0; x < fresh->w; ++x) {
      const Uint32 a = pixelAt(kept, x, y) | 0xFF000000u, b = pixelAt(fresh, x, y) | 0xFF000000u;
      if (a == b) continue;
      if (d.count++ == 0) d = {1, x, y, a, b};
    }
  }
  return d;
}

std::ostream& operator<<(std::ostream& out, const Difference& d) {
  return out << d.count << " pixels, the first at (" << d.x << ", " << d.y << ") " << std::hex << d.kept
             << " instead of " << d.fresh << std::dec;
}

// The frame on screen against a whole frame then drawn over it the same way (the offscreen GL
// window's own buffer may keep its first size, which places edges a shade apart); none when
// either cannot be read. The kept frame is read first: the software renderer draws the whole
// frame over it.
std::optional<Difference> againstAWholeFrame(Screen& s) {
  const rt::SurfacePtr kept = rt::capturePresentedFrame(s.stage());
  s.stage().requestFrame();
  s.h.tick();
  const rt::SurfacePtr fresh = rt::capturePresentedFrame(s.stage());
  if (!kept || !fresh) return std::nullopt;
  return compare(kept.get(), fresh.get());
}

struct Change {
  const char* what;
  std::function<void(Screen&)> step;
};

class AreaRedraw : public ::testing::TestWithParam<Kept> {};

TEST_P(AreaRedraw, EachFrameDrawnInPartShowsExactlyWhatAWholeFrameDraws) {
  const Change changes[] = {
      {"a shape moving", [](Screen& s) { s.box->setX(s.box->x() + 7.5); }},
      {"a shape moving under a half-transparent one", [](Screen& s) { s.box->setY(s.box->y() + 4); }},
      {"a half-transparent shape fading", [](Screen& s) { s.ghost->setAlpha(s.ghost->alpha() - 0.2); }},
      {"a picture turning", [](Screen& s) { s.spinner->setRotation(s.spinner->rotation() + 13); }},
      {"a magnified picture moving by part of a pixel", [](Screen& s) { s.magnified->setX(s.magnified->x() + 1.4); }},
      {"a text changing", [](Screen& s) { s.label->setText(s.label->text() + "a"); }},
      {"a part of a circle-masked group moving", [](Screen& s) { s.circledPart->setX(s.circledPart->x() + 9); }},
      {"a circular mask moving", [](Screen& s) { s.circleMask->setY(s.circleMask->y() + 4); }},
      {"a circle-masked group moving whole", [](Screen& s) { s.circled->setX(s.circled->x() + 3.5); }},
      {"a part of a rectangle-clipped group moving", [](Screen& s) { s.clippedPart->setX(s.clippedPart->x() + 6); }},
      {"a part of a rounded-rectangle-clipped group moving into a corner",
       [](Screen& s) { s.roundedPart->setPosition(s.roundedPart->x() - 3, s.roundedPart->y() - 3); }},
      {"a rounded-rectangle mask moving", [](Screen& s) { s.roundedMask->setX(s.roundedMask->x() + 2); }},
      {"an opaque picture moving into a rounded-rectangle mask's corner",
       [](Screen& s) { s.roundedTile->setY(s.roundedTile->y() + 3); }},
      {"a shape moving under an opaque picture", [](Screen& s) { s.underTile->setY(s.underTile->y() + 5); }},
      {"a shape moving out from under an opaque picture", [](Screen& s) { s.underTile->setX(s.underTile->x() - 9); }},
      {"an opaque picture moving over what lies under it", [](Screen& s) { s.tile->setX(s.tile->x() + 5.5); }},
      {"an opaque picture fading", [](Screen& s) { s.tile->setAlpha(s.tile->alpha() - 0.25); }},
      {"a shape reaching far off the screen moving", [](Screen& s) { s.edge->setX(s.edge->x() + 3); }},
      {"a container moving its children", [](Screen& s) { s.pair->setPosition(s.pair->x() - 5, s.pair->y() + 3); }},
      {"a container fading", [](Screen& s) { s.pair->setAlpha(s.pair->alpha() - 0.3); }},
      {"an object taken away", [](Screen& s) { s.box->removeFromParent(); }},
      {"an object hidden", [](Screen& s) { s.ghost->setVisible(false); }},
      {"an object brought to the front", [](Screen& s) { s.stage().setChildIndex(s.box.get(), s.stage().numChildren()); }},
      {"an object becoming a mask", [](Screen& s) { s.pair->setMask(s.ghost); }},
  };
  for (const Change& c : changes) {
    Screen s(GetParam());
    ASSERT_NE(s.h.display(), nullptr);
    ASSERT_EQ(s.stage().screenBuffer()->copiesEachFrame(), GetParam() == Kept::InTexture);
    // Three frames, each over the last: what one leaves wrong outside the next ones' areas stays.
    for (int frame = 1; frame <= 3; ++frame) {
      c.step(s);
      const std::uint64_t presented = s.stage().framesPresented();
      s.h.tick();
      if (s.stage().framesPresented() == presented) continue;  // a change made once
      const SDL_Rect drawn = s.stage().lastFrameArea();
      EXPECT_LT(drawn.w * drawn.h, 320 * 240 / 2) << c.what << ", frame " << frame << ": drawn in part";
    }
    const std::optional<Difference> d = againstAWholeFrame(s);
    ASSERT_TRUE(d) << c.what;
    EXPECT_EQ(d->count, 0) << c.what << ": " << *d;
  }
}

std::int64_t areaOf(const SDL_Rect& r) { return std::int64_t(r.w) * r.h; }

// Two things changing at opposite ends of the screen: each frame draws around each of them apart,
// leaving the screen between alone, and still shows what a whole frame draws.
TEST_P(AreaRedraw, ChangesFarApartAreDrawnAsRectanglesOfTheirOwnThatShowWhatAWholeFrameDraws) {
  const Change changes[] = {
      {"shapes moving at opposite corners",
       [](Screen& s) {
         s.box->setX(s.box->x() + 3);
         s.pair->setY(s.pair->y() + 2);
       }},
      {"a text changing and a container fading",
       [](Screen& s) {
         s.label->setText(s.label->text() + "a");
         s.pair->setAlpha(s.pair->alpha() - 0.2);
       }},
      {"a picture turning and a part of a circle-masked group moving",
       [](Screen& s) {
         s.spinner->setRotation(s.spinner->rotation() + 13);
         s.circledPart->setY(s.circledPart->y() + 5);
       }},
      {"a shape fading and a part of a rectangle-clipped group moving",
       [](Screen& s) {
         s.ghost->setAlpha(s.ghost->alpha() - 0.2);
         s.clippedPart->setX(s.clippedPart->x() + 6);
       }},
      {"three at once",
       [](Screen& s) {
         s.box->setX(s.box->x() - 2);
         s.magnified->setX(s.magnified->x() + 1.4);
         s.pair->setX(s.pair->x() - 3);
       }},
  };
  for (const Change& c : changes) {
    Screen s(GetParam());
    ASSERT_NE(s.h.display(), nullptr);
    for (int frame = 1; frame <= 3; ++frame) {
      c.step(s);
      s.h.tick();
      const rt::DamageRegion& drawn = s.stage().lastFrameRegion();
      EXPECT_GE(drawn.rects().size(), 2u) << c.what << ", frame " << frame;
      EXPECT_LT(drawn.area() * 2, areaOf(drawn.bounds())) << c.what << ", frame " << frame << ": the screen between";
    }
    const std::optional<Difference> d = againstAWholeFrame(s);
    ASSERT_TRUE(d) << c.what;
    EXPECT_EQ(d->count, 0) << c.what << ": " << *d;
  }
}

// The dimming cover fades in over the whole screen; the window then grows over it alone.
TEST_P(AreaRedraw, AWindowOpeningOverTheDimmingCoverShowsWhatAWholeFrameDraws) {
  Screen s(GetParam());
  ASSERT_NE(s.h.display(), nullptr);
  auto cover = rect(0, 0, 320, 240, 0x000000);
  cover->setAlpha(0);
  s.stage().addChild(cover);
  auto window = std::make_shared<rt::Container>();
  window->addChild(rect(-60, -40, 120, 80, 0xF0F0F0, 12));
  auto title = std::make_shared<rt::TextField>();
  title->setText("Acerca de");
  title->setPosition(-40, -30);
  window->addChild(title);
  window->setPosition(160, 120);
  window->setScale(0.5);
  s.stage().addChild(window);
  cover->tweenTo({{"alpha", 0.85}}, 0.3);
  s.h.tick(10);
  window->tweenTo({{"scaleX", 1}, {"scaleY", 1}}, 0.4);
  int inPart = 0;
  for (int i = 0; i < 14; ++i) {
    s.h.tick();
    const SDL_Rect drawn = s.stage().lastFrameArea();
    inPart += drawn.w * drawn.h < 320 * 240;
  }
  EXPECT_GT(inPart, 0) << "the growing window is drawn alone";
  const rt::SurfacePtr kept = rt::capturePresentedFrame(s.stage());
  const rt::SurfacePtr fresh = s.h.capture();
  ASSERT_TRUE(kept && fresh);
  const Difference d = compare(kept.get(), fresh.get());
  EXPECT_EQ(d.count, 0) << d;
}

// What an opaque picture hides is not drawn again when something changes under it.
TEST_P(AreaRedraw, WhatAnOpaquePictureHidesIsNotDrawn) {
  Screen s(GetParam());
  ASSERT_NE(s.h.display(), nullptr);
  const auto quadsForAMoveUnderTheTile = [&s] {
    const std::uint64_t before = s.stage().renderContext()->quadsDrawn();
    s.underTile->setY(s.underTile->y() + 3);
    s.h.tick();
    return s.stage().renderContext()->quadsDrawn() - before;
  };
  EXPECT_EQ(quadsForAMoveUnderTheTile(), 1u) << "the tile alone";
  s.tile->setAlpha(0.99);
  s.h.tick();
  EXPECT_GT(quadsForAMoveUnderTheTile(), 2u) << "a tile that shows what is under it";
}

// Under a mask that clips, a part that moves is redrawn around itself; under one composed in
// layers, the whole masked group is.
TEST_P(AreaRedraw, APartMovingUnderAClippingMaskIsRedrawnAlone) {
  struct Case {
    const char* mask;
    std::function<rt::DisplayObject&(Screen&)> part;
    std::function<rt::DisplayObject&(Screen&)> group;
    bool alone;
  };
  const Case cases[] = {
      {"a rectangle", [](Screen& s) -> rt::DisplayObject& { return *s.clippedPart; },
       [](Screen& s) -> rt::DisplayObject& { return *s.clipped; }, true},
      {"a rounded rectangle", [](Screen& s) -> rt::DisplayObject& { return *s.roundedPart; },
       [](Screen& s) -> rt::DisplayObject& { return *s.rounded; }, true},
      {"a circle", [](Screen& s) -> rt::DisplayObject& { return *s.circledPart; },
       [](Screen& s) -> rt::DisplayObject& { return *s.circled; }, false},
  };
  for (const Case& c : cases) {
    Screen s(GetParam());
    ASSERT_NE(s.h.display(), nullptr);
    rt::DisplayObject& part = c.part(s);
    const rt::Rect group = c.group(s).getBounds(nullptr);
    part.setY(part.y() + 2);
    s.h.tick();
    const SDL_Rect drawn = s.stage().lastFrameArea();
    const rt::Rect around = part.getBounds(nullptr);
    const bool alone = drawn.w <= around.width + 8 && drawn.h <= around.height + 8;
    EXPECT_EQ(alone, c.alone) << c.mask << ": drew " << drawn.w << "x" << drawn.h << " of a group of " << group.width
                              << "x" << group.height;
  }
}

// What was on screen may be gone, or most of it changed: the next frame is drawn whole, and the
// frames after it in part again over it.
TEST_P(AreaRedraw, ExposureResizingLostTargetsAndLargeChangesDrawTheNextFrameWhole) {
  const Change causes[] = {
      {"most of the screen changed", [](Screen& s) { s.background->setY(-1); }},
      {"the window exposed", [](Screen& s) { pushEvent(SDL_WINDOWEVENT, SDL_WINDOWEVENT_EXPOSED, s.h.display()->window()); }},
      {"the window resized", [](Screen& s) { SDL_SetWindowSize(s.h.display()->window(), 300, 200); }},
      {"the renderer's targets lost", [](Screen&) { pushEvent(SDL_RENDER_TARGETS_RESET); }},
      {"the renderer's device lost", [](Screen&) { pushEvent(SDL_RENDER_DEVICE_RESET); }},
  };
  for (const Change& c : causes) {
    Screen s(GetParam());
    ASSERT_NE(s.h.display(), nullptr);
    s.box->setX(45);
    s.h.tick();
    ASSERT_LT(s.stage().lastFrameArea().w, s.stage().stageWidth()) << c.what << ": a small change is drawn alone";
    c.step(s);
    s.box->setX(50);
    s.h.tick();
    const SDL_Rect drawn = s.stage().lastFrameArea();
    EXPECT_TRUE(drawn.x == 0 && drawn.y == 0 && drawn.w == s.stage().stageWidth() && drawn.h == s.stage().stageHeight())
        << c.what << ": drew " << drawn.w << "x" << drawn.h;
    s.box->setX(55);
    s.h.tick();
    s.box->setX(60);
    s.h.tick();
    const std::optional<Difference> d = againstAWholeFrame(s);
    ASSERT_TRUE(d) << c.what;
    EXPECT_EQ(d->count, 0) << c.what << ": " << *d;
  }
}

bool contains(const SDL_Rect& outer, const SDL_Rect& inner) {
  SDL_Rect both{};
  return SDL_IntersectRect(&outer, &inner, &both) && SDL_RectEquals(&both, &inner);
}

// A driver that swaps between buffers hands back one that holds an older frame: what the frames
// since drew must be drawn again on it.
TEST(AreaRedrawOnOlderBuffers, AFrameRedrawsWhatTheFramesSinceTheBuffersOwnDrew) {
  struct Case {
    const char* buffer;
    int age;
    bool whole;
    bool withTheFrameBefore;
  };
  const Case cases[] = {
      {"the last frame's", 1, false, false},
      {"the frame before it's", 2, false, true},
      {"nothing certain", 0, true, false},
      {"a frame older than those remembered", rt::ScreenBuffer::kOldestAge + 1, true, false},
  };
  for (const Case& c : cases) {
    Screen s(Kept::InBackBuffer);
    ASSERT_NE(s.h.display(), nullptr);
    int age = 1;
    s.stage().screenBuffer()->useBackBufferAges(rt::BackBufferAge([&age] { return age; }));
    s.box->setX(45);
    s.h.tick();  // whole: nothing is held yet
    s.box->setX(50);
    s.h.tick();
    const SDL_Rect before = s.stage().lastFrameArea();
    ASSERT_LT(before.w, s.stage().stageWidth()) << c.buffer;
    age = c.age;
    s.pair->setX(s.pair->x() + 4);
    s.h.tick();
    const SDL_Rect drawn = s.stage().lastFrameArea();
    const SDL_Rect screen{0, 0, s.stage().stageWidth(), s.stage().stageHeight()};
    EXPECT_EQ(SDL_RectEquals(&drawn, &screen), c.whole) << c.buffer;
    if (c.whole) continue;
    EXPECT_FALSE(SDL_HasIntersection(&before, &drawn) && !c.withTheFrameBefore) << c.buffer << ": the box is left alone";
    EXPECT_EQ(contains(drawn, before), c.withTheFrameBefore) << c.buffer;
    // The box and the pair lie far apart: what lies between them is drawn by neither frame.
    const rt::DamageRegion& region = s.stage().lastFrameRegion();
    if (c.withTheFrameBefore) {
      EXPECT_LT(region.area() * 2, areaOf(drawn)) << c.buffer;
    }
    const auto parts = region.rects();
    EXPECT_EQ(std::any_of(parts.begin(), parts.end(), [&](const SDL_Rect& r) { return contains(r, before); }),
              c.withTheFrameBefore)
        << c.buffer;
  }
}

// Where a driver copies rectangles of a back buffer it never swaps, each present after the first
// (a swap, before the driver is asked) shows exactly what its frame drew, counted from the bottom.
TEST(AreaRedrawCopiedOut, EachPresentCopiesWhatItsFrameDrewAndNothingElse) {
  Screen s(Kept::CopiedOut);
  ASSERT_NE(s.h.display(), nullptr);
  const int height = s.stage().stageHeight();
  s.h.tick();
  const std::function<void()> moves[] = {
      [&] { s.box->setX(s.box->x() + 6); },
      [&] {
        s.box->setX(s.box->x() + 6);
        s.pair->setX(s.pair->x() - 4);
      },
      [&] { s.stage().requestFrame(); },
  };
  for (const auto& move : moves) {
    s.copiedOut.clear();
    move();
    s.h.tick();
    const auto drawn = s.stage().lastFrameRegion().rects();
    ASSERT_EQ(s.copiedOut.size(), drawn.size());
    for (std::size_t i = 0; i < drawn.size(); ++i) {
      EXPECT_TRUE(SDL_RectEquals(&s.copiedOut[i].first, &drawn[i]));
      EXPECT_EQ(s.copiedOut[i].second, height);
    }
  }
  const SDL_Rect screen{0, 0, s.stage().stageWidth(), height};
  EXPECT_TRUE(SDL_RectEquals(&s.copiedOut.back().first, &screen)) << "a frame asked for is drawn and shown whole";
}

std::string nameOf(const ::testing::TestParamInfo<Kept>& info) {
  switch (info.param) {
    case Kept::InWindow: return "Software";
    case Kept::InBackBuffer: return "GpuBackBuffer";
    case Kept::InTexture: return "GpuTexture";
    case Kept::CopiedOut: return "GpuCopiedOut";
  }
  return "";
}

INSTANTIATE_TEST_SUITE_P(Renderers, AreaRedraw, ::testing::Values(Kept::InWindow, Kept::InBackBuffer, Kept::InTexture, Kept::CopiedOut),
                         nameOf);

}  // namespace
