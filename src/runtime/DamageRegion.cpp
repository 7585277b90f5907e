#include "runtime/DamageRegion.h"

#include <limits>

namespace rt {

namespace {
std::int64_t areaOf(const SDL_Rect& r) { return std::int64_t(r.w) * r.h; }

SDL_Rect boxOf(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect box{};
  SDL_UnionRect(&a, &b, &box);
  return box;
}

// Pixels the bounding box of both draws beyond the two of them.
std::int64_t mergeCost(const SDL_Rect& a, const SDL_Rect& b) { return areaOf(boxOf(a, b)) - areaOf(a) - areaOf(b); }
}  // namespace

void DamageRegion::add(const SDL_Rect& r) {
  if (r.w <= 0 || r.h <= 0) return;
  push(r);
  settle();
}

void DamageRegion::add(const DamageRegion& other) {
  for (const SDL_Rect& r : other.rects()) add(r);
}

void DamageRegion::clipTo(const SDL_Rect& bounds) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < count_; ++i) {
    SDL_Rect inside{};
    if (SDL_IntersectRect(&rects_[i], &bounds, &inside)) rects_[kept++] = inside;
  }
  count_ = kept;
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
        const bool worth = SDL_HasIntersection(&rects_[i], &rects_[j]) || cost <= kRectCost;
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
