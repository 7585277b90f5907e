#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "runtime/ClipDefinition.h"
#include "runtime/Picture.h"
#include "runtime/SymbolDefinition.h"

namespace rt {

// A package's manifest.json read and checked: every definition, with the names of the package
// files it needs still to be read.
struct PackageManifest {
  struct PictureFile {
    std::string file;
    std::string hitMask;  // empty: presses follow the alpha
    PictureInfo info;
  };
  struct SoundFile {
    std::string file;
  };
  struct FontFile {
    std::string file;
    std::string family;
    bool bold = false;
  };
  using Entry = std::variant<std::shared_ptr<const ClipDefinition>, std::shared_ptr<const ShapeDefinition>,
                             std::shared_ptr<const TextDefinition>, PictureFile, SoundFile, FontFile>;

  std::string package;
  std::vector<std::pair<std::string, Entry>> symbols;

  // Nothing, with `error` naming the symbol and field, when the text is not JSON or does not
  // follow the package format.
  static std::optional<PackageManifest> parse(std::string_view text, std::string& error);
};

}  // namespace rt
