#include "runtime/Surface.h"

#include <string>

#include "runtime/Debug.h"

namespace rt {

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
  SurfacePtr s(SDL_ConvertSurfaceFormat(const_cast<SDL_Surface*>(source), SDL_PIXELFORMAT_ARGB8888, 0));
  if (!s) debugOutput(std::string("surface conversion: ") + SDL_GetError());
  return s;
}

}  // namespace rt
