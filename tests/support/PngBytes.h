#pragma once
#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <vector>

namespace testsupport {

// The surface encoded as PNG by SDL2_image; empty when it cannot be encoded.
inline std::vector<std::uint8_t> pngBytes(SDL_Surface* surface) {
  std::vector<std::uint8_t> out(64 * 1024 + static_cast<std::size_t>(surface->w) * surface->h * 4);
  SDL_RWops* rw = SDL_RWFromMem(out.data(), static_cast<int>(out.size()));
  const bool saved = IMG_SavePNG_RW(surface, rw, 0) == 0;
  out.resize(saved ? static_cast<std::size_t>(SDL_RWtell(rw)) : 0);
  SDL_RWclose(rw);
  return out;
}

}  // namespace testsupport
