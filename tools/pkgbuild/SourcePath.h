#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace pkgbuild {

// Source files are named relative to their package folder and must stay inside it.
class SourcePath {
 public:
  // The existing file `name` in `dir`, or nullopt with `problem` saying why not.
  static std::optional<std::filesystem::path> resolve(const std::filesystem::path& dir, const std::string& name,
                                                      std::string& problem);
};

}  // namespace pkgbuild
