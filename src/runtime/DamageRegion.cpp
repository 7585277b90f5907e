#include "runtime/DamageRegion.h"

#include <algorithm>
#include <limits>
#include <tuple>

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
  settle(count_ - 1);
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

std::size_t DamageRegion::merge(std::size_t keep, std::size_t gone) {
  rects_[keep] = boxOf(rects_[keep], rects_[gone]);
  removeAt(gone);
  return keep == count_ ? gone : keep;  // the last took the place of the one gone
}

void DamageRegion::settle(std::size_t fresh) {
  // Only `fresh` can be worth merging: the others were settled among themselves before.
  for (;;) {
    std::size_t partner = count_;
    std::int64_t cheapest = std::numeric_limits<std::int64_t>::max();
    for (std::size_t j = 0; j < count_; ++j) {
      if (j == fresh) continue;
      // Overlapping rectangles always merge, which keeps them disjoint; others when it is cheap.
      const std::int64_t cost = mergeCost(rects_[fresh], rects_[j]);
      if ((overlap(rects_[fresh], rects_[j]) || cost <= kRectCost) && cost < cheapest) {
        partner = j;
        cheapest = cost;
      }
    }
    if (partner == count_) {
      if (count_ <= kMaxRects) return;
      // Too many: the pair that costs least drawn as one.
      std::tie(fresh, partner) = cheapestPair();
    }
    fresh = merge(fresh, partner);
  }
}

std::pair<std::size_t, std::size_t> DamageRegion::cheapestPair() const {
  std::pair<std::size_t, std::size_t> best{0, 1};
  std::int64_t cheapest = std::numeric_limits<std::int64_t>::max();
  for (std::size_t i = 0; i < count_; ++i) {
    for (std::size_t j = i + 1; j < count_; ++j) {
      const std::int64_t cost = mergeCost(rects_[i], rects_[j]);
      if (cost < cheapest) {
        best = {i, j};
        cheapest = cost;
      }
    }
  }
  return best;
}

}  // namespace rt
