#pragma once
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Easing.h"

namespace rt {

// Where a keyframe puts its object, relative to the clip.
struct KeyframeTransform {
  double x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, alpha = 1;
};

// What one layer shows from `frame` until its next keyframe (or the clip's end).
struct Keyframe {
  int frame = 1;
  bool empty = false;
  std::string symbol;
  std::string instance;
  // Overrides the symbol's class for this instance; empty: the symbol's own.
  std::string className;
  KeyframeTransform transform;
  // Moves the transform towards the layer's next keyframe over the frames between.
  std::optional<Easing> tween;
  // Instance name of a sibling on another layer that clips this one.
  std::string mask;

  // Keyframes that show the same thing keep one object alive from one to the next.
  bool showsSameAs(const Keyframe& o) const {
    return !empty && !o.empty && symbol == o.symbol && instance == o.instance && className == o.className;
  }
};

struct TimelineLayer {
  std::vector<Keyframe> keyframes;  // by increasing frame
};

// A timeline as a package defines it. Frames count from 1.
struct ClipDefinition {
  int frames = 1;
  std::map<std::string, int, std::less<>> labels;
  // The class bound to the symbol; empty: a plain clip.
  std::string className;
  std::set<int> stopFrames;
  std::vector<TimelineLayer> layers;  // bottom to top

  // The symbols the timeline places, each once.
  std::set<std::string> placedSymbols() const {
    std::set<std::string> out;
    for (const auto& layer : layers) {
      for (const auto& k : layer.keyframes) {
        if (!k.empty) out.insert(k.symbol);
      }
    }
    return out;
  }
};

}  // namespace rt
