/*
 * Trims empty rows from top and bottom, narrows the columns over the rows that remain, then grows
 * the box by the margin and clamps it to the surface. The right and bottom edges are exclusive, so
 * width and height are plain differences.
 */
#include "runtime/OpaqueBox.h"

#include <algorithm>
#include <cstdint>

namespace rt {

namespace {

const std::uint32_t* row(const SDL_Surface& s, int y) {
  // The pitch counts bytes, padding included, so the row offset is added before the cast to
  // pixels.
  return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s.pixels) + std::ptrdiff_t(y) * s.pitch);
}

bool visible(std::uint32_t argb) { return (argb >> 24) != 0; }

}  // namespace

SDL_Rect opaqueBox(const SDL_Surface& argb, int margin) {
  int top = 0, bottom = argb.h;
  const auto rowEmpty = [&](int y) {
    const std::uint32_t* p = row(argb, y);
    return std::none_of(p, p + argb.w, visible);
  };
  while (top < bottom && rowEmpty(top)) ++top;
  // Past this point some row holds a visible pixel, which is what ends the bottom scan.
  if (top == bottom) return {0, 0, 0, 0};
  while (rowEmpty(bottom - 1)) --bottom;
  // Each row is read from its ends inwards only up to the columns already known to be inside.
  int left = argb.w, right = 0;
  for (int y = top; y < bottom; ++y) {
    const std::uint32_t* p = row(argb, y);
    for (int x = 0; x < left; ++x) {
      if (visible(p[x])) {
        left = x;
        break;
      }
    }
    for (int x = argb.w - 1; x >= right; --x) {
      if (visible(p[x])) {
        right = x + 1;
        break;
      }
    }
  }
  left = std::max(0, left - margin);
  top = std::max(0, top - margin);
  right = std::min(argb.w, right + margin);
  bottom = std::min(argb.h, bottom + margin);
  return {left, top, right - left, bottom - top};
}

}  // namespace rt
