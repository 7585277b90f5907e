#pragma once
#include <memory>
#include <string>
#include <vector>

#include "runtime/Library.h"

namespace testsupport {

// A clip of `frames` frames with these timeline layers, bound to `className` when one is given.
inline std::shared_ptr<rt::ClipDefinition> clipDef(int frames, std::vector<rt::TimelineLayer> layers = {},
                                                   std::string className = "") {
  auto d = std::make_shared<rt::ClipDefinition>();
  d->frames = frames;
  d->layers = std::move(layers);
  d->className = std::move(className);
  return d;
}

}  // namespace testsupport
