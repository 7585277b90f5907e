#pragma once
#include <SDL.h>

#include <memory>

namespace rt {

// Owned SDL surface. The runtime keeps pixels as SDL_PIXELFORMAT_ARGB8888 with straight
// (not premultiplied) alpha.
struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Makes SDL's shared descriptions of the pixel formats pictures are decoded and drawn in, and keeps
// them for the process. Called on the loop thread before any worker decodes: the first surface of
// a format makes its description, and one made on a worker would have the loop read what the
// worker wrote, behind a lock of SDL's own that ThreadSanitizer cannot see.
void keepPixelFormats();

// A new transparent ARGB8888 surface; null (with a debug line) when it cannot be made.
SurfacePtr makeArgbSurface(int width, int height);
// The surface converted to ARGB8888 (a copy); null when `source` is null or conversion fails.
SurfacePtr toArgb(const SDL_Surface* source);

// An ARGB8888 straight-alpha copy of premultiplied native-endian ARGB pixels (what cairo draws).
SurfacePtr fromPremultiplied(const unsigned char* pixels, int width, int height, int strideBytes);

}  // namespace rt
