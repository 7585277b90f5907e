#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Diagnostics.h"
#include "RequiredNames.h"

namespace pkgbuild {

struct SourceSymbol {
  nlohmann::json definition;
  std::string file;  // the manifest or include file that defines it
};

// A package folder as its author wrote it: package.json, its include files and required.txt.
struct SourcePackage {
  std::string name;
  std::filesystem::path dir;
  std::map<std::string, SourceSymbol> symbols;
  std::vector<RequiredName> required;
  std::string requiredFile;

  // Reads the folder; every problem met goes to `out`, and what could be read is kept.
  static SourcePackage load(const std::filesystem::path& dir, Diagnostics& out);
};

}  // namespace pkgbuild
