#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "runtime/Bitmap.h"
#include "runtime/Picture.h"
#include "runtime/RenderContext.h"
#include "support/FrameDifferences.h"
#include "support/HeadlessStage.h"

// A picture with wide transparent margins is drawn from a texture of its visible part only. What
// reaches the screen must not change: every case draws the same art twice, once as it is and once
// with four all-but-transparent corner pixels that keep its texture whole.
namespace {

using testsupport::channel;
using testsupport::differences;
using testsupport::Differences;
using testsupport::HeadlessStage;
using testsupport::pixelAt;

constexpr int kSide = 240;

// An off-centre disc, its colour running left to right, so a wrong offset or a wrong mirroring
// moves or changes it; soft at its edge, as drawn art is.
rt::SurfacePtr disc(bool keepWhole) {
  rt::SurfacePtr s = rt::makeArgbSurface(kSide, kSide);
  auto* pixels = static_cast<Uint32*>(s->pixels);
  const int stride = s->pitch / 4;
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      const double d = std::hypot(x - 95.5, y - 135.5);
      const double a = std::clamp(52 - d, 0.0, 1.0);
      const auto red = static_cast<Uint32>(255 * x / kSide);
      pixels[y * stride + x] = a > 0 ? Uint32(a * 255) << 24 | red << 16 | 0x40 << 8 | (255 - red) : 0;
    }
  }
  if (keepWhole) {
    // Black on the black stage, and large enough to outlast a reduction of the picture.
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) {
        const bool corner = (x < 8 || x >= kSide - 8) && (y < 8 || y >= kSide - 8);
        if (corner) pixels[y * stride + x] = 0x10000000;
      }
    }
  }
  return s;
}

struct Placement {
  const char* name;
  double rotation, scaleX, scaleY;
  bool mirrored;
};

class PictureCrop : public ::testing::TestWithParam<bool> {
 protected:
  PictureCrop() : h(400, 400, 30, GetParam()) {}

  struct Drawn {
    rt::SurfacePtr frame;
    std::size_t textureBytes;
    rt::BitmapPtr bitmap;
  };
  Drawn draw(bool keepWhole, const Placement& p) {
    h.stage().removeChildren();
    h.tick();
    const std::size_t before = h.stage().renderContext()->textureBytes();
    auto bitmap = std::make_shared<rt::Bitmap>(rt::Picture::fromSurface(disc(keepWhole), {}));
    bitmap->setPosition(200.3, 180.6);
    bitmap->setRotation(p.rotation);
    bitmap->setScaleX(p.scaleX);
    bitmap->setScaleY(p.scaleY);
    bitmap->setMirrored(p.mirrored);
    h.stage().addChild(bitmap);
    h.tick();
    return {h.capture(), h.stage().renderContext()->textureBytes() - before, bitmap};
  }

  HeadlessStage h;
};

// How much of one channel a frame shows, and where its middle lies.
struct Ink {
  double total = 0, x = 0, y = 0;
};
Ink ink(const SDL_Surface* s, int shift) {
  Ink out;
  for (int y = 0; y < s->h; ++y) {
    for (int x = 0; x < s->w; ++x) {
      const double v = channel(pixelAt(s, x, y), shift);
      out.total += v;
      out.x += v * x;
      out.y += v * y;
    }
  }
  if (out.total > 0) {
    out.x /= out.total;
    out.y /= out.total;
  }
  return out;
}

TEST_P(PictureCrop, DrawsTheSamePixelsFromASmallerTextureAndTakesPressesWhereItDraws) {
  const Placement placements[] = {
      {"as it is", 0, 1, 1, false},
      {"mirrored", 0, 1, 1, true},
      {"scaled down", 0, 0.7, 0.7, false},
      {"stretched", 0, 1.6, 1.3, false},
      {"rotated", 33, 1, 1, false},
      {"rotated, scaled and mirrored", -70, 0.8, 1.2, true},
  };
  for (const Placement& p : placements) {
    SCOPED_TRACE(p.name);
    const Drawn whole = draw(true, p);
    const Drawn cropped = draw(false, p);
    ASSERT_TRUE(whole.frame && cropped.frame);
    EXPECT_LT(cropped.textureBytes, whole.textureBytes / 3) << "the transparent margins were not left out";
    // Filtered, the same pixels; the software renderer's rotated triangles take their corners to
    // whole pixels and sample the nearest texel, so there the disc's edge may move by a pixel.
    const bool exact = !GetParam() || p.rotation == 0;
    for (const auto& [a, b] : {std::pair{&cropped, &whole}, {&whole, &cropped}}) {
      const Differences d = differences(a->frame.get(), b->frame.get());
      EXPECT_EQ(d.offEdges, 0);
      if (exact) {
        EXPECT_EQ(d.pixels, 0);
      }
    }
    for (const int shift : {16, 0}) {  // red grows to the right, blue to the left
      const Ink was = ink(whole.frame.get(), shift), now = ink(cropped.frame.get(), shift);
      EXPECT_NEAR(now.total, was.total, was.total * 0.02) << "channel at bit " << shift;
      EXPECT_NEAR(now.x, was.x, 0.3) << "channel at bit " << shift;
      EXPECT_NEAR(now.y, was.y, 0.3) << "channel at bit " << shift;
    }
    // Presses land where the disc is drawn and nowhere else, a pixel away from its edge.
    const auto around = [&](int x, int y, auto is) {
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          if (!is(pixelAt(cropped.frame.get(), x + dx, y + dy))) return false;
      return true;
    };
    const auto full = [](Uint32 c) { return (c & 0xFF) + (c >> 16 & 0xFF) >= 250; };
    const auto none = [](Uint32 c) { return (c & 0xFFFFFF) == 0; };
    int pressed = 0;
    for (int y = 1; y < cropped.frame->h - 1; y += 3) {
      for (int x = 1; x < cropped.frame->w - 1; x += 3) {
        const bool solid = around(x, y, full), empty = around(x, y, none);
        if (!solid && !empty) continue;
        const bool hit = h.stage().hitTestPoint({x + 0.5, y + 0.5}, true) == cropped.bitmap.get();
        if (solid && hit) ++pressed;
        EXPECT_EQ(hit, solid) << "at " << x << "," << y;
        if (hit != solid) return;
      }
    }
    EXPECT_GT(pressed, 50);
  }
}

INSTANTIATE_TEST_SUITE_P(Renderers, PictureCrop, ::testing::Values(false, true),
                         [](const auto& param) { return param.param ? "Software" : "Gpu"; });

}  // namespace
