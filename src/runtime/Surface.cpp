/*
 * Makes and converts the ARGB8888 surfaces that the runtime draws with. New surfaces start
 * transparent, and failures give a null pointer with a debug line. Premultiplied pixels are
 * divided by their alpha into a fresh surface, row by row.
 */
#include "runtime/Surface.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "runtime/Debug.h"

namespace rt {

// The static array is filled on the first call only, and its references are not released, so SDL
// keeps the shared descriptions alive.
void keepPixelFormats() {
  // Ours, and what PNG and JPEG decode to.
  static const SDL_PixelFormat* const kept[] = {SDL_AllocFormat(SDL_PIXELFORMAT_ARGB8888),
                                                SDL_AllocFormat(SDL_PIXELFORMAT_RGBA32),
                                                SDL_AllocFormat(SDL_PIXELFORMAT_RGB24)};
  (void)kept;
}

SurfacePtr makeArgbSurface(int width, int height) {
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!s) {
    debugOutput("surface " + std::to_string(width) + "x" + std::to_string(height) + ": " + SDL_GetError());
    return nullptr;
  }
  SDL_FillRect(s.get(), nullptr, 0);
  return s;
}

SurfacePtr toArgb(const SDL_Surface* source) {
  if (!source) return nullptr;
  // SDL's signature lacks const, hence the cast; the result is a separate surface.
  SurfacePtr s(SDL_ConvertSurfaceFormat(const_cast<SDL_Surface*>(source), SDL_PIXELFORMAT_ARGB8888, 0));
  if (!s) debugOutput(std::string("surface conversion: ") + SDL_GetError());
  return s;
}

SurfacePtr fromPremultiplied(const unsigned char* pixels, int width, int height, int strideBytes) {
  SurfacePtr s = makeArgbSurface(width, height);
  if (!s) return nullptr;
  for (int y = 0; y < height; ++y) {
    // Source and target rows may be padded differently, so each row is found from its own stride.
    // The wide type keeps the offset from overflowing int.
    const auto* in = reinterpret_cast<const Uint32*>(pixels + static_cast<std::ptrdiff_t>(y) * strideBytes);
    auto* out = reinterpret_cast<Uint32*>(static_cast<unsigned char*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch);
    for (int x = 0; x < width; ++x) {
      const Uint32 px = in[x], a = px >> 24;
      // Alpha 0 would divide by zero, and alpha 255 needs no change.
      if (a == 0 || a == 255) {
        out[x] = a == 0 ? 0 : px;
        continue;
      }
      // Rounded division by alpha: 64 at alpha 128 gives (16320 + 64) / 128 = 128. The cap stops a
      // channel larger than its alpha from spilling into its neighbour.
      const auto channel = [a](Uint32 v) { return std::min<Uint32>(255, (v * 255 + a / 2) / a); };
      out[x] = a << 24 | channel((px >> 16) & 255) << 16 | channel((px >> 8) & 255) << 8 | channel(px & 255);
    }
  }
  return s;
}

}  // namespace rt
