/*
 * Moves numeric properties from their value at the start to a target over time. Each update
 * computes values afresh from the elapsed share of the duration, so irregular updates add no
 * drift. A property, known by owner and name, is driven by one tween at most, since a new tween
 * first takes it from the others.
 */
#include "runtime/Tweener.h"

#include <algorithm>

namespace rt {

void Tweener::takeOver(const TweenProperty& prop) {
  for (auto& tween : tweens_) {
    std::erase_if(tween->tracks, [&prop](const Track& t) { return t.prop.owner == prop.owner && t.prop.name == prop.name; });
  }
  std::erase_if(tweens_, [](const auto& t) { return t->tracks.empty(); });
}

TweenId Tweener::start(std::vector<TweenProperty> properties, double seconds, Easing easing,
                       std::function<void()> onComplete) {
  auto tween = std::make_shared<Tween>();
  tween->id = ++nextId_;
  tween->startMs = clock_.nowMs();
  tween->durationMs = std::max(0.0, seconds * 1000.0);
  tween->easing = easing;
  tween->onComplete = std::move(onComplete);
  for (auto& p : properties) {
    // The new tween joins the list only after this loop, so this cannot strip its own tracks.
    takeOver(p);
    const double from = p.get();
    tween->tracks.push_back(Track{std::move(p), from});
  }
  tweens_.push_back(tween);
  return tween->id;
}

void Tweener::kill(TweenId id) {
  // Removal alone: values stay where they are and the completion does not run.
  std::erase_if(tweens_, [id](const auto& t) { return t->id == id; });
}

void Tweener::killTweensOf(const void* owner) {
  for (auto& tween : tweens_) {
    std::erase_if(tween->tracks, [owner](const Track& t) { return t.prop.owner == owner; });
  }
  std::erase_if(tweens_, [](const auto& t) { return t->tracks.empty(); });
}

bool Tweener::isTweening(const void* owner, const std::string& property) const {
  return std::any_of(tweens_.begin(), tweens_.end(), [&](const auto& tween) {
    return std::any_of(tween->tracks.begin(), tween->tracks.end(),
                       [&](const Track& t) { return t.prop.owner == owner && t.prop.name == property; });
  });
}

bool Tweener::isActive(TweenId id) const {
  return std::any_of(tweens_.begin(), tweens_.end(), [id](const auto& t) { return t->id == id; });
}

void Tweener::update() {
  const double now = clock_.nowMs();
  // Completions may start or kill tweens; work on a snapshot and re-check membership.
  const auto snapshot = tweens_;
  for (const auto& tween : snapshot) {
    if (std::find(tweens_.begin(), tweens_.end(), tween) == tweens_.end()) continue;
    // A tween without duration ends at its first update. Started at 1000 with a duration of 500,
    // one is at 0.5 when the clock reads 1250.
    const double t = tween->durationMs <= 0 ? 1.0 : std::clamp((now - tween->startMs) / tween->durationMs, 0.0, 1.0);
    const double k = t >= 1.0 ? 1.0 : tween->easing.apply(t);
    // Must precede the setters, which may be called only while the owner exists.
    std::erase_if(tween->tracks, [](const Track& tr) { return !tr.prop.alive(); });
    for (auto& track : tween->tracks) track.prop.set(track.from + (track.prop.target - track.from) * k);
    if (t < 1.0 && !tween->tracks.empty()) continue;
    // Removed before its completion runs, so isActive() is already false there. With no tracks
    // left, the completion is skipped.
    std::erase(tweens_, tween);
    if (tween->onComplete && !tween->tracks.empty()) tween->onComplete();
  }
}

}  // namespace rt
