#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Clock.h"
#include "runtime/Easing.h"

namespace rt {

using TweenId = std::uint64_t;

// One numeric property a tween drives. `owner` identifies the object for replacement; the
// accessors must stay valid while `alive` says the owner exists.
struct TweenProperty {
  const void* owner = nullptr;
  std::string name;
  std::function<double()> get;
  std::function<void(double)> set;
  std::function<bool()> alive = [] { return true; };
  double target = 0;
};

// Time-based tweens. Starting a tween of a property that another running tween drives takes
// that property from the older tween; a tween left with no property is dropped with its
// completion.
class Tweener {
 public:
  explicit Tweener(const Clock& clock) : clock_(clock) {}

  TweenId start(std::vector<TweenProperty> properties, double seconds, Easing easing = Easing::quadOut(),
                std::function<void()> onComplete = nullptr);
  void kill(TweenId id);
  void killTweensOf(const void* owner);
  bool isTweening(const void* owner, const std::string& property) const;
  bool isActive(TweenId id) const;

  // Moves every tween to the clock's time and runs the completions of those that ended.
  void update();

 private:
  struct Track {
    TweenProperty prop;
    double from = 0;
  };
  struct Tween {
    TweenId id;
    double startMs;
    double durationMs;
    Easing easing;
    std::vector<Track> tracks;
    std::function<void()> onComplete;
  };
  void takeOver(const TweenProperty& prop);

  const Clock& clock_;
  std::vector<std::shared_ptr<Tween>> tweens_;
  TweenId nextId_ = 0;
};

}  // namespace rt
