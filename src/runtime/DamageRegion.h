#pragma once
#include <SDL.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

namespace rt {

// The pixels a frame redraws, as a few disjoint rectangles: changes far apart stay apart, so that
// the screen between them is not drawn again. Each rectangle costs a walk of the tree and the
// draw calls of what reaches into it besides its pixels, so rectangles that overlap, or whose
// common bounding box costs little more than both, are drawn as one.
class DamageRegion {
 public:
  DamageRegion() = default;
  explicit DamageRegion(const SDL_Rect& r) { add(r); }

  // Adds `r` (nothing when empty), merging what is then worth drawing as one; past kMaxRects,
  // the two rectangles whose bounding box adds the fewest pixels become that box.
  void add(const SDL_Rect& r);
  void add(const DamageRegion& other);

  bool empty() const { return count_ == 0; }
  std::span<const SDL_Rect> rects() const { return {rects_.data(), count_}; }
  // The smallest rectangle holding all of them; empty when there are none.
  SDL_Rect bounds() const;
  // Pixels covered.
  std::int64_t area() const;

  // Sets how many rectangles a frame draws at most.
  static constexpr std::size_t kMaxRects = 6;
  // Two rectangles are drawn as their bounding box when that adds at most this many pixels to
  // drawing both. Measured on the owl's house at 1920 x 1080 (screen walk bench, "shares"), one
  // more rectangle costs what 300 to 1000 pixels do, in walking the tree and in draw calls; this
  // is twice the most.
  static constexpr std::int64_t kRectCost = 2048;

 private:
  void push(const SDL_Rect& r);
  void removeAt(std::size_t i);
  // Merges pairs until none is worth merging and at most kMaxRects are left, `fresh` being the
  // one just pushed.
  void settle(std::size_t fresh);
  // Merges rectangle `gone` into `keep`; where `keep` is now.
  std::size_t merge(std::size_t keep, std::size_t gone);
  std::pair<std::size_t, std::size_t> cheapestPair() const;

  std::array<SDL_Rect, kMaxRects + 1> rects_{};
  std::size_t count_ = 0;
};

// The most pixels a frame drawn in part may cover before a whole frame costs less: each rectangle
// past the first walks the tree again and draws once more what crosses into it.
struct PartialFrameLimit {
  double oneRect = 0;
  double lessPerRect = 0;
  bool exceededBy(const DamageRegion& region) const {
    return double(region.area()) > oneRect - lessPerRect * (double(region.rects().size()) - 1);
  }
};

}  // namespace rt
