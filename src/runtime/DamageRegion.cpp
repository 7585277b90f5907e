#include "runtime/DamageRegion.h"

#include <algorithm>
#include <limits>

namespace rt {

namespace {
std::int64_t areaOf(const SDL_Rect& r) { return std::int64_t(r.w) * r.h; }

// Written out rather than SDL's, which are calls into the library on the path of every change.
SDL_Rect boxOf(const SDL_Rect& a, const SDL_Rect& b) {
  const int left = std::min(a.x, b.x), top = std::min(a.y, b.y);
  return {left, top, std::max(a.x + a.w, b.x + b.w) - left, std::max(a.y + a.h, b.y + b.h) - top};
}

bool overlap(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool holds(const SDL_Rect& outer, const SDL_Rect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

// Pixels the bounding box of both draws beyond the two of them.
std::int64_t mergeCost(const SDL_Rect& a, const SDL_Rect& b) { return areaOf(boxOf(a, b)) - areaOf(a) - areaOf(b); }
}  // namespace

void DamageRegion::add(const SDL_Rect& r) {
  if (r.w <= 0 || r.h <= 0) return;
  // Within one already held, it would merge into it: the common case once a region is large.
  for (const SDL_Rect& held : rects()) {
    if (holds(held, r)) return;
  }
  push(r);
  settle();
}

void DamageRegion::add(const DamageRegion& other) {
  for (const SDL_Rect& r : other.rects()) add(r);
}

SDL_Rect DamageRegion::bounds() const {
  SDL_Rect box{};
  for (const SDL_Rect& r : rects()) box = areaOf(box) == 0 ? r : boxOf(box, r);
  return box;
}

std::int64_t DamageRegion::area() const {
  std::int64_t total = 0;
  for (const SDL_Rect& r : rects()) total += areaOf(r);
  return total;
}

void DamageRegion::push(const SDL_Rect& r) { rects_[count_++] = r; }

void DamageRegion::removeAt(std::size_t i) { rects_[i] = rects_[--count_]; }

void DamageRegion::settle() {
  for (;;) {
    // Overlapping rectangles always merge, which keeps them disjoint; others when it is cheap,
    // or when there are too many.
    std::size_t first = 0, second = 0;
    std::int64_t cheapest = std::numeric_limits<std::int64_t>::max();
    bool worthIt = false;
    for (std::size_t i = 0; i < count_; ++i) {
      for (std::size_t j = i + 1; j < count_; ++j) {
        const std::int64_t cost = mergeCost(rects_[i], rects_[j]);
        const bool worth = overlap(rects_[i], rects_[j]) || cost <= kRectCost;
        if ((worth && !worthIt) || (worth == worthIt && cost < cheapest)) {
          first = i;
          second = j;
          cheapest = cost;
          worthIt = worth;
        }
      }
    }
    if (!worthIt && count_ <= kMaxRects) return;
    rects_[first] = boxOf(rects_[first], rects_[second]);
    removeAt(second);
  }
}

}  // namespace rt
