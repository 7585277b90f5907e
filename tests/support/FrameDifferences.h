#pragma once
// Comparing two frames of the same scene drawn two ways, allowing what filtering and rounding may
// do to an edge.
#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#include "support/HeadlessStage.h"

namespace testsupport {

inline int channel(Uint32 c, int shift) { return int(c >> shift & 255); }

// Where `a` differs from `b` by more than a few levels in some channel, even against `b`'s pixels
// a pixel away (filtering and rounding may put an edge a pixel further): how many such pixels,
// and how many of them lie off the edges of what `b` shows (where the red and blue of `b`'s
// neighbourhood is even). Besides, how many pixels of `a` show in some channel what none of `b`'s
// pixels a pixel away or nearer comes close to, below or above: a picture moved by less than a
// pixel and filtered anew shows mixes of neighbouring pixels, one moved further shows more.
struct Differences {
  int pixels = 0, offEdges = 0, beyondNeighbours = 0;
};

inline Differences differences(const SDL_Surface* a, const SDL_Surface* b) {
  Differences out;
  for (int y = 1; y < a->h - 1; ++y) {
    for (int x = 1; x < a->w - 1; ++x) {
      const Uint32 p = pixelAt(a, x, y);
      int best = 255, lowest = 255, highest = 0;
      int below[3] = {255, 255, 255}, above[3] = {0, 0, 0};
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const Uint32 q = pixelAt(b, x + dx, y + dy);
          int worst = 0;
          for (int c = 0; c < 3; ++c) {
            const int shift = 8 * c, v = channel(q, shift);
            worst = std::max(worst, std::abs(channel(p, shift) - v));
            below[c] = std::min(below[c], v);
            above[c] = std::max(above[c], v);
          }
          best = std::min(best, worst);
          lowest = std::min(lowest, channel(q, 0) + channel(q, 16));
          highest = std::max(highest, channel(q, 0) + channel(q, 16));
        }
      }
      for (int c = 0; c < 3; ++c) {
        const int v = channel(p, 8 * c);
        if (v < below[c] - 6 || v > above[c] + 6) {
          ++out.beyondNeighbours;
          break;
        }
      }
      if (best <= 6) continue;
      ++out.pixels;
      if (highest - lowest <= 12) ++out.offEdges;
    }
  }
  return out;
}

}  // namespace testsupport
