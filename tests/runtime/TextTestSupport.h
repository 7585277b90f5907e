#pragma once
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "runtime/FontRegistry.h"
#include "support/HeadlessStage.h"

// Shared by the text suites: the fonts, and where dark text landed in a light frame.
namespace texttest {

inline void registerAndika() {
  auto& fonts = rt::FontRegistry::shared();
  fonts.clear();
  const std::string dir = "/usr/share/fonts/truetype/andika/";
  ASSERT_TRUE(fonts.addFile("Andika", false, dir + "Andika-Regular.ttf"));
  ASSERT_TRUE(fonts.addFile("Andika", true, dir + "Andika-Bold.ttf"));
}

inline int red(const SDL_Surface* s, int x, int y) { return (testsupport::pixelAt(s, x, y) >> 16) & 0xFF; }

// The bounds of the dark pixels in an area, inclusive; empty when there are none.
struct Ink {
  int left = -1, top = -1, right = -1, bottom = -1;
  bool any() const { return left >= 0; }
};

inline Ink inkIn(const SDL_Surface* s, SDL_Rect area) {
  Ink out;
  for (int y = area.y; y < area.y + area.h; ++y) {
    for (int x = area.x; x < area.x + area.w; ++x) {
      if (red(s, x, y) >= 128) continue;
      if (!out.any()) out = {x, y, x, y};
      out.left = std::min(out.left, x), out.right = std::max(out.right, x);
      out.top = std::min(out.top, y), out.bottom = std::max(out.bottom, y);
    }
  }
  return out;
}

inline Ink inkOf(const SDL_Surface* s) { return inkIn(s, {0, 0, s->w, s->h}); }

// Half-dark pixels over dark ones: how soft the edges of the text are.
inline double edgeShare(const SDL_Surface* s) {
  int mid = 0, dark = 0;
  for (int y = 0; y < s->h; ++y) {
    for (int x = 0; x < s->w; ++x) {
      const int r = red(s, x, y);
      mid += r >= 64 && r < 192;
      dark += r < 64;
    }
  }
  return dark ? static_cast<double>(mid) / dark : 0;
}

// A headless stage with a white background.
inline void whiten(testsupport::HeadlessStage& h) { h.stage().setBackground(rt::Color::fromRgb(0xFFFFFF)); }

}  // namespace texttest
