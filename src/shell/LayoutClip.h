#pragma once
#include <memory>
#include <string>

#include "managers/AssetManager.h"
#include "runtime/ClipDefinition.h"
#include "runtime/Library.h"

// The layout's clip of that class or, when the packages lack it, an empty clip of the class that
// still goes through its own set-up (hidden header, stopped timelines).
template <class T>
std::shared_ptr<T> layoutClip(const std::string& linkage) {
  if (auto clip = std::dynamic_pointer_cast<T>(AssetManager::library().createClip(linkage))) return clip;
  auto empty = std::make_shared<T>();
  empty->build(std::make_shared<rt::ClipDefinition>(), nullptr);
  return empty;
}
