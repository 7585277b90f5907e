#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "runtime/Bitmap.h"
#include "runtime/Container.h"
#include "runtime/Picture.h"
#include "runtime/RenderContext.h"
#include "support/FrameDifferences.h"
#include "support/HeadlessStage.h"

// The renderer's shortcuts (picture textures cropped to their visible part, near-size copies
// blitted unscaled) against drawing without them, on art placed as the games place it: at the
// scale a full-HD screen shows the design at, between pixels, mirrored, turned. Nothing may move by
// more than a pixel.
namespace {

using testsupport::differences;
using testsupport::HeadlessStage;

// 1080 / 768: the design's scale on a full-HD screen, which leaves most pictures half a pixel off
// their texture's size.
constexpr double kScreenScale = 1.40625;

// `w` x `h` pixels of an ellipse within a transparent margin, soft at its edge, its red growing to
// the right and its blue to the left, so a wrong offset or mirroring shows.
rt::PicturePtr food(int w, int h, double margin) {
  rt::SurfacePtr s = rt::makeArgbSurface(w, h);
  auto* pixels = static_cast<Uint32*>(s->pixels);
  const double rx = w / 2.0 - margin, ry = h / 2.0 - margin;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const double nx = (x + 0.5 - w / 2.0) / rx, ny = (y + 0.5 - h / 2.0) / ry;
      const double inside = (1 - std::hypot(nx, ny)) * std::min(rx, ry);
      const double a = std::clamp(inside, 0.0, 1.0);
      const auto red = static_cast<Uint32>(255 * x / w);
      pixels[y * (s->pitch / 4) + x] = a > 0 ? Uint32(a * 255) << 24 | red << 16 | 0x60 << 8 | (255 - red) : 0;
    }
  }
  return rt::Picture::fromSurface(std::move(s), {});
}

// Pixels that are not black.
int shown(const SDL_Surface& frame) {
  int n = 0;
  for (int y = 0; y < frame.h; ++y)
    for (int x = 0; x < frame.w; ++x) n += (testsupport::pixelAt(&frame, x, y) & 0xFFFFFF) != 0;
  return n;
}

struct Placement {
  const char* name;
  int width, height;
  double margin;
  rt::Point at;  // in design units
  double rotation;
  bool mirrored;
};

class RenderShortcuts : public ::testing::TestWithParam<bool> {
 protected:
  RenderShortcuts() : h(720, 560, 30, GetParam()) {}

  struct Drawn {
    rt::SurfacePtr frame;
    std::size_t textureBytes;
  };
  Drawn draw(const Placement& p, const rt::RenderContext::Shortcuts& shortcuts) {
    h.stage().removeChildren();
    h.tick();
    rt::RenderContext& context = *h.stage().renderContext();
    context.useShortcuts(shortcuts);
    const std::size_t before = context.textureBytes();
    auto design = std::make_shared<rt::Container>();
    design->setScale(kScreenScale);
    design->setPosition(3.3, 2.7);
    auto bitmap = std::make_shared<rt::Bitmap>(food(p.width, p.height, p.margin));
    bitmap->setPosition(p.at.x, p.at.y);
    bitmap->setRotation(p.rotation);
    bitmap->setMirrored(p.mirrored);
    design->addChild(bitmap);
    h.stage().addChild(design);
    h.tick();
    return {h.capture(), context.textureBytes() - before};
  }

  HeadlessStage h;
};

TEST_P(RenderShortcuts, MoveNothingByMoreThanAPixel) {
  // Bitmaps show their pictures at half their pixel size: a 240-pixel food is 120 design units,
  // 168.75 pixels on screen.
  const Placement placements[] = {
      {"a food between pixels", 240, 240, 40, {100.3, 60.6}, 0, false},
      {"a food mirrored", 240, 240, 40, {140.5, 80.25}, 0, true},
      {"a food turned", 240, 240, 40, {120.7, 90.1}, 27, false},
      {"a food turned the other way, mirrored", 240, 240, 40, {130.2, 70.9}, -64, true},
      {"a wide panel, a fraction of a pixel off its texture", 900, 615, 6, {10.1, 20.4}, 0, false},
  };
  for (const Placement& p : placements) {
    SCOPED_TRACE(p.name);
    const Drawn plain = draw(p, {false, false});
    const Drawn shortcut = draw(p, {});
    ASSERT_TRUE(plain.frame && shortcut.frame);
    EXPECT_GT(shown(*shortcut.frame), 10000) << "nothing to compare";
    if (p.margin > 20) {
      EXPECT_LT(shortcut.textureBytes, plain.textureBytes * 3 / 4) << "the margins were not cropped";
    }
    // A cropped texture's edges, or an unscaled copy's, land on pixel edges of their own: an edge
    // of the art may move by less than a pixel and be filtered anew, showing mixes of the colours
    // beside it; nothing off the edges changes.
    for (const auto& [a, b] : {std::pair{&shortcut, &plain}, {&plain, &shortcut}}) {
      const testsupport::Differences d = differences(a->frame.get(), b->frame.get());
      EXPECT_EQ(d.offEdges, 0);
      EXPECT_EQ(d.beyondNeighbours, 0);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Renderers, RenderShortcuts, ::testing::Values(false, true),
                         [](const auto& param) { return param.param ? "Software" : "Gpu"; });

}  // namespace
