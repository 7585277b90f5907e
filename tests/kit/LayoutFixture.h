#pragma once
// Layouts made in code for kit tests: a library holding small clips, as a package would.
#include <memory>
#include <string>
#include <vector>

#include "runtime/Library.h"

namespace kittest {

inline std::shared_ptr<const rt::ShapeDefinition> filledRect(double w, double h) {
  auto shape = std::make_shared<rt::ShapeDefinition>();
  rt::ShapeItem item;
  item.box = {0, 0, w, h};
  item.style.fill = rt::Color{200, 80, 40};
  shape->items.push_back(item);
  return shape;
}

inline rt::Keyframe placed(const std::string& symbol, const std::string& instance, double x = 0, double y = 0) {
  rt::Keyframe k;
  k.symbol = symbol;
  k.instance = instance;
  k.transform.x = x;
  k.transform.y = y;
  return k;
}

// A clip of `frames` frames whose one layer holds the given children from frame 1.
inline std::shared_ptr<rt::ClipDefinition> clipOf(int frames, const std::string& className,
                                                  const std::vector<rt::Keyframe>& children) {
  auto clip = std::make_shared<rt::ClipDefinition>();
  clip->frames = frames;
  clip->className = className;
  for (const auto& k : children) clip->layers.push_back(rt::TimelineLayer{{k}});
  return clip;
}

}  // namespace kittest
