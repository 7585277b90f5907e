#pragma once
#include "runtime/Surface.h"

namespace rt {

// Area-average (box) downscale of an ARGB8888 surface to `width` x `height`, both no larger than
// the source: each output pixel is the coverage-weighted mean of the source pixels under it,
// averaged with premultiplied alpha so transparent pixels do not darken edges.
SurfacePtr downscaleArea(const SDL_Surface* source, int width, int height);
// The same for rows [first, first + count) of `out` alone (an ARGB8888 surface no larger than the
// source), so that a loop with no worker can spread a large reduction over its ticks.
void downscaleAreaRows(const SDL_Surface* source, SDL_Surface* out, int first, int count);

}  // namespace rt
