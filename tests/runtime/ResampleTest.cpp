/*
 * Feeds one-row images to downscaleArea and compares the result with colours worked out by hand.
 * The row helper packs pixel values into a surface, and a table pairs each source row and target
 * width with its expected output. Height stays 1, so only horizontal coverage is exercised.
 */
#include <gtest/gtest.h>

#include <vector>

#include "runtime/Resample.h"

namespace {

rt::SurfacePtr row(const std::vector<Uint32>& pixels) {
  rt::SurfacePtr s = rt::makeArgbSurface(static_cast<int>(pixels.size()), 1);
  for (std::size_t i = 0; i < pixels.size(); ++i) static_cast<Uint32*>(s->pixels)[i] = pixels[i];
  return s;
}

TEST(Downscale, EachOutputPixelIsTheCoverageWeightedMean) {
  constexpr Uint32 W = 0xFFFFFFFF, K = 0xFF000000, R = 0xFFFF0000, T = 0x00000000;
  struct Case {
    std::vector<Uint32> source;
    int width;
    std::vector<Uint32> expected;
  } cases[] = {
      {{W, K, W, K}, 2, {0xFF808080, 0xFF808080}},
      // 3 -> 2: each output covers one whole source pixel and half of the middle one.
      {{W, K, W}, 2, {0xFFAAAAAA, 0xFFAAAAAA}},
      // A transparent neighbour halves the alpha but leaves the colour pure.
      {{R, T}, 1, {0x80FF0000}},
      {{T, T, T}, 1, {0x00000000}},
      {{R, W, K}, 3, {R, W, K}},
  };
  for (const auto& c : cases) {
    auto source = row(c.source);
    auto out = rt::downscaleArea(source.get(), c.width, 1);
    ASSERT_TRUE(out);
    ASSERT_EQ(out->w, c.width);
    for (int x = 0; x < c.width; ++x) {
      const Uint32 got = static_cast<const Uint32*>(out->pixels)[x];
      // Channels are compared one at a time with a tolerance of 1, because a mean such as 255 / 2
      // = 127.5 may round to 0x7F or 0x80.
      for (int shift = 0; shift < 32; shift += 8) {
        EXPECT_NEAR(static_cast<int>((got >> shift) & 255), static_cast<int>((c.expected[x] >> shift) & 255), 1)
            << "case of width " << c.source.size() << " -> " << c.width << ", pixel " << x << ", shift " << shift;
      }
    }
  }
}

}  // namespace
