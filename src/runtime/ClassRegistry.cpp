/*
 * Keeps one factory per class name and makes clips from them, falling back to a plain clip so that
 * callers get an object even for an unbound name.
 */
#include "runtime/ClassRegistry.h"

#include "runtime/Debug.h"

namespace rt {

void ClassRegistry::bind(std::string className, Factory factory) {
  if (factory) {
    factories_[std::move(className)] = std::move(factory);
  } else {
    factories_.erase(className);
  }
}

bool ClassRegistry::isBound(std::string_view className) const { return factories_.count(className) > 0; }

std::shared_ptr<MovieClip> ClassRegistry::make(std::string_view className) const {
  if (className.empty()) return std::make_shared<MovieClip>();
  auto it = factories_.find(className);
  // A factory that returns null takes the same fallback as a missing one.
  std::shared_ptr<MovieClip> clip = it != factories_.end() ? it->second() : nullptr;
  if (!clip) {
    debugOutput("ClassRegistry: no class '" + std::string(className) + "'; a plain clip instead");
    clip = std::make_shared<MovieClip>();
  }
  return clip;
}

}  // namespace rt
