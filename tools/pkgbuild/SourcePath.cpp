/*
 * Turns a file name written in a package into a full path, after checking its form and that a
 * regular file exists there.
 */
#include "SourcePath.h"

namespace pkgbuild {

namespace fs = std::filesystem;

std::optional<fs::path> SourcePath::resolve(const fs::path& dir, const std::string& name, std::string& problem) {
  fs::path relative(name);
  if (name.empty() || relative.is_absolute()) {
    problem = "must be a path inside the package folder";
    return std::nullopt;
  }
  // Whole segments are compared, so "a..b.png" passes, while "art/../x.png" is refused even though
  // it would end up inside.
  for (const auto& part : relative) {
    if (part == "..") {
      problem = "must not leave the package folder";
      return std::nullopt;
    }
  }
  fs::path full = dir / relative;
  std::error_code ec;
  if (!fs::is_regular_file(full, ec)) {
    problem = "file not found: " + full.string();
    return std::nullopt;
  }
  return full;
}

}  // namespace pkgbuild
