#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "runtime/ClipDefinition.h"
#include "runtime/Picture.h"
#include "runtime/Shape.h"
#include "runtime/TextDefinition.h"

namespace rt {

class SoundBuffer;

// Encoded file bytes kept in memory (Ogg or WAV sounds, TrueType fonts).
using SharedBytes = std::shared_ptr<const std::vector<std::uint8_t>>;

struct ShapeDefinition {
  std::vector<ShapeItem> items;
};

struct SoundDefinition {
  SharedBytes bytes;
  // Set when the package was read with its sounds decoded, so playing it decodes nothing; null
  // inside when the bytes do not decode.
  std::optional<std::shared_ptr<const SoundBuffer>> decoded = std::nullopt;
};

struct FontDefinition {
  std::string family;
  bool bold = false;
  SharedBytes bytes;
};

// What one name of the shared namespace stands for.
using SymbolDefinition =
    std::variant<std::shared_ptr<const ClipDefinition>, PicturePtr, std::shared_ptr<const ShapeDefinition>,
                 std::shared_ptr<const TextDefinition>, SoundDefinition, FontDefinition>;

enum class SymbolKind { None, Clip, Picture, Shape, Text, Sound, Font };

inline SymbolKind kindOf(const SymbolDefinition& d) {
  struct Kind {
    SymbolKind operator()(const std::shared_ptr<const ClipDefinition>&) const { return SymbolKind::Clip; }
    SymbolKind operator()(const PicturePtr&) const { return SymbolKind::Picture; }
    SymbolKind operator()(const std::shared_ptr<const ShapeDefinition>&) const { return SymbolKind::Shape; }
    SymbolKind operator()(const std::shared_ptr<const TextDefinition>&) const { return SymbolKind::Text; }
    SymbolKind operator()(const SoundDefinition&) const { return SymbolKind::Sound; }
    SymbolKind operator()(const FontDefinition&) const { return SymbolKind::Font; }
  };
  return std::visit(Kind{}, d);
}

// A package read in full, ready to join the namespace.
struct PackageContents {
  std::string name;
  std::vector<std::pair<std::string, SymbolDefinition>> symbols;
};

}  // namespace rt
