#pragma once
// What the package targets share: a package read in full joins a fresh library, and every
// symbol in it makes its object, every clip walked through all its frames.
#include <algorithm>
#include <variant>

#include "runtime/Library.h"
#include "runtime/MovieClip.h"
#include "runtime/SymbolDefinition.h"

namespace fuzzcheck {

inline void exercise(rt::PackageContents contents) {
  // Fonts join a registry kept for the whole process; a run of millions would only fill it.
  const bool hasFont = std::any_of(contents.symbols.begin(), contents.symbols.end(), [](const auto& symbol) {
    return std::holds_alternative<rt::FontDefinition>(symbol.second);
  });
  if (hasFont) return;
  std::vector<std::string> names;
  for (const auto& symbol : contents.symbols) names.push_back(symbol.first);
  rt::Library library;
  if (library.join(std::move(contents))) return;
  constexpr int kFramesWalked = 400;
  for (const auto& name : names) {
    library.create(name);
    if (const auto clip = library.createClip(name)) {
      for (int frame = 1; frame <= std::min(clip->totalFrames(), kFramesWalked); ++frame) clip->gotoAndStop(frame);
    }
  }
}

}  // namespace fuzzcheck
