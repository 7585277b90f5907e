/*
 * Shrinks 32-bit ARGB images in two passes, across the columns and then down the rows. Coverage
 * weights for both axes come first; each source row needed is then filtered to the output width as
 * premultiplied floats, added to a running sum by its row weight, and the finished sum is stored
 * as straight alpha. Nothing is kept between calls, so batches of rows may be done in any order
 * while the source stays unchanged.
 */
#include "runtime/Resample.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace rt {

namespace {

// The source cells one output cell covers along an axis, with their coverage.
struct Span {
  int first = 0;
  std::vector<float> weights;
};

// Weights are shares of the cell's width, so each span's sum to about 1. Taking 5 cells to 2 gives
// a ratio of 2.5: output 0 covers cells 0 to 2 with 0.4, 0.4, 0.2, and output 1 starts at cell 2
// with 0.2, 0.4, 0.4.
std::vector<Span> spansFor(int sourceSize, int outputSize) {
  std::vector<Span> spans(static_cast<std::size_t>(outputSize));
  const double ratio = static_cast<double>(sourceSize) / outputSize;
  for (int i = 0; i < outputSize; ++i) {
    // The cap stops rounding in the last product from adding a cell past the end of the source.
    const double from = i * ratio, to = std::min<double>(sourceSize, (i + 1) * ratio);
    Span& s = spans[static_cast<std::size_t>(i)];
    s.first = static_cast<int>(std::floor(from));
    for (int k = s.first; k < to; ++k) {
      const double cover = std::min<double>(k + 1, to) - std::max<double>(k, from);
      s.weights.push_back(static_cast<float>(cover / ratio));
    }
  }
  return spans;
}

// One source row filtered horizontally, premultiplied: 4 floats (a, r*a, g*a, b*a) per output pixel.
void filterRow(const Uint32* row, const std::vector<Span>& spans, float* out) {
  for (const Span& s : spans) {
    float a = 0, r = 0, g = 0, b = 0;
    const Uint32* px = row + s.first;
    const float* w = s.weights.data();
    for (std::size_t k = 0, n = s.weights.size(); k < n; ++k) {
      const float pa = static_cast<float>(px[k] >> 24) * w[k];
      a += pa;
      r += pa * static_cast<float>((px[k] >> 16) & 255);
      g += pa * static_cast<float>((px[k] >> 8) & 255);
      b += pa * static_cast<float>(px[k] & 255);
    }
    out[0] = a;
    out[1] = r;
    out[2] = g;
    out[3] = b;
    out += 4;
  }
}

Uint32 unpremultiplied(const float* acc) {
  const float a = acc[0];
  // Returning early also keeps the division below away from zero alpha.
  if (a <= 0.5f / 255.f) return 0;
  // Alpha cancels out: opaque red averaged equally with a clear pixel sums to a = 127.5 and r =
  // 127.5 * 255, giving red 255 at alpha 128.
  auto channel = [a](float v) { return static_cast<Uint32>(std::clamp(v / a + 0.5f, 0.f, 255.f)); };
  const Uint32 alpha = static_cast<Uint32>(std::clamp(a + 0.5f, 0.f, 255.f));
  return alpha << 24 | channel(acc[1]) << 16 | channel(acc[2]) << 8 | channel(acc[3]);
}

}  // namespace

SurfacePtr downscaleArea(const SDL_Surface* source, int width, int height) {
  if (!source || width <= 0 || height <= 0) return nullptr;
  // A side asked for larger than the source is cut to the source's, so the result may be smaller
  // than requested.
  SurfacePtr out = makeArgbSurface(std::min(width, source->w), std::min(height, source->h));
  if (!out) return nullptr;
  downscaleAreaRows(source, out.get(), 0, out->h);
  return out;
}

void downscaleAreaRows(const SDL_Surface* source, SDL_Surface* out, int first, int count) {
  const int width = out->w, height = out->h;
  const auto columns = spansFor(source->w, width);
  const auto rows = spansFor(source->h, height);
  const int sourceStride = source->pitch / 4, outStride = out->pitch / 4;
  const auto* src = static_cast<const Uint32*>(source->pixels);
  auto* dst = static_cast<Uint32*>(out->pixels);
  const std::size_t rowFloats = static_cast<std::size_t>(width) * 4;
  std::vector<float> filtered(rowFloats), acc(rowFloats);
  int filteredRow = -1;  // a source row on a boundary serves two output rows; filter it once
  first = std::clamp(first, 0, height);
  // Clamping the count against the rows left avoids overflow in the sum: first 8, count 5 of
  // height 10 ends at 10.
  const int end = first + std::clamp(count, 0, height - first);
  for (int y = first; y < end; ++y) {
    std::fill(acc.begin(), acc.end(), 0.f);
    const Span& s = rows[static_cast<std::size_t>(y)];
    for (std::size_t k = 0; k < s.weights.size(); ++k) {
      const int sourceRow = s.first + static_cast<int>(k);
      // Source rows only rise within a call, so remembering one is enough.
      if (sourceRow != filteredRow) {
        filterRow(src + sourceRow * sourceStride, columns, filtered.data());
        filteredRow = sourceRow;
      }
      const float w = s.weights[k];
      const float* in = filtered.data();
      float* sum = acc.data();
      for (std::size_t i = 0; i < rowFloats; ++i) sum[i] += in[i] * w;
    }
    const float* sum = acc.data();
    Uint32* outRow = dst + y * outStride;
    for (int x = 0; x < width; ++x) outRow[x] = unpremultiplied(sum + static_cast<std::size_t>(x) * 4);
  }
}

}  // namespace rt
