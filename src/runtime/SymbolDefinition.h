#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "runtime/ClipDefinition.h"
#include "runtime/Picture.h"

namespace rt {

// Encoded file bytes kept in memory (Ogg or WAV sounds, TrueType fonts).
using SharedBytes = std::shared_ptr<const std::vector<std::uint8_t>>;

struct SoundDefinition {
  SharedBytes bytes;
};

struct FontDefinition {
  std::string family;
  bool bold = false;
  SharedBytes bytes;
};

// What one name of the shared namespace stands for.
using SymbolDefinition =
    std::variant<std::shared_ptr<const ClipDefinition>, PicturePtr, SoundDefinition, FontDefinition>;

enum class SymbolKind { None, Clip, Picture, Sound, Font };

inline SymbolKind kindOf(const SymbolDefinition& d) {
  static constexpr SymbolKind kinds[] = {SymbolKind::Clip, SymbolKind::Picture, SymbolKind::Sound, SymbolKind::Font};
  return kinds[d.index()];
}

// A package read in full, ready to join the namespace.
struct PackageContents {
  std::string name;
  std::vector<std::pair<std::string, SymbolDefinition>> symbols;
};

}  // namespace rt
