#pragma once
#include <SDL.h>

namespace rt {

// The smallest rectangle of an ARGB8888 surface holding every pixel that is not fully
// transparent, grown by `margin` pixels on each side within the surface, so that filtering at
// its edges still blends with the transparent pixels beyond. Empty (0 x 0) when every pixel is
// transparent.
SDL_Rect opaqueBox(const SDL_Surface& argb, int margin);

}  // namespace rt
