/*
 * Checks area-based image reduction in two ways. The first test feeds one-row pictures with
 * hand-computed answers through the whole-picture call. The second takes that call's output as the
 * reference and requires the row-band call, repeated down the picture, to fill a surface with
 * identical pixels.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "runtime/Resample.h"

namespace {

rt::SurfacePtr row(const std::vector<Uint32>& pixels) {
  rt::SurfacePtr s = rt::makeArgbSurface(static_cast<int>(pixels.size()), 1);
  // Indexing without the pitch works only because the surface is a single row.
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
      for (int shift = 0; shift < 32; shift += 8) {
        // Channels are compared one by one with a tolerance of 1, so 127.5 may round either way.
        EXPECT_NEAR(static_cast<int>((got >> shift) & 255), static_cast<int>((c.expected[x] >> shift) & 255), 1)
            << "case of width " << c.source.size() << " -> " << c.width << ", pixel " << x << ", shift " << shift;
      }
    }
  }
}

// Reduced a few rows at a time, in bands of any height, a picture comes out as it does at once.
TEST(Downscale, InBandsOfRowsAsAtOnce) {
  constexpr int kW = 37, kH = 29;
  rt::SurfacePtr source = rt::makeArgbSurface(kW, kH);
  auto* px = static_cast<Uint32*>(source->pixels);
  for (int y = 0; y < kH; ++y) {
    // Unsigned multiplication wraps, so alpha varies along with the colours. The pitch is in
    // bytes, hence the division by 4.
    for (int x = 0; x < kW; ++x) px[y * (source->pitch / 4) + x] = static_cast<Uint32>((x * 7 + y * 13) * 2654435761u);
  }
  for (const auto& [w, h] : {std::pair{20, 11}, std::pair{37, 29}, std::pair{5, 28}}) {
    const rt::SurfacePtr whole = rt::downscaleArea(source.get(), w, h);
    for (int band : {1, 2, 3, 7, 100}) {
      rt::SurfacePtr banded = rt::makeArgbSurface(w, h);
      // The last band may run past the end: with h = 11 and band = 7, the second call starts at
      // row 7 and only four rows remain.
      for (int first = 0; first < h; first += band) rt::downscaleAreaRows(source.get(), banded.get(), first, band);
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          // Equality is exact here, so rounding must not depend on where a band starts.
          ASSERT_EQ(static_cast<const Uint32*>(banded->pixels)[y * (banded->pitch / 4) + x],
                    static_cast<const Uint32*>(whole->pixels)[y * (whole->pitch / 4) + x])
              << w << "x" << h << " in bands of " << band << ", pixel " << x << "," << y;
        }
      }
    }
  }
}

}  // namespace
