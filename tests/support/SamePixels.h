#pragma once
// Whether two surfaces hold the very same 32-bit pixels, row by row whatever their pitch.
#include <SDL.h>

#include <cstddef>
#include <cstring>

namespace testsupport {

inline bool samePixels(const SDL_Surface& a, const SDL_Surface& b) {
  if (a.w != b.w || a.h != b.h || a.format->format != b.format->format) return false;
  for (int y = 0; y < a.h; ++y) {
    if (std::memcmp(static_cast<const Uint8*>(a.pixels) + y * a.pitch, static_cast<const Uint8*>(b.pixels) + y * b.pitch,
                    static_cast<std::size_t>(a.w) * 4) != 0) {
      return false;
    }
  }
  return true;
}

}  // namespace testsupport
