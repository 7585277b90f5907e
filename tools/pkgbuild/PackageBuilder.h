#pragma once

#include <filesystem>

#include "Diagnostics.h"

namespace pkgbuild {

// Turns a package folder into its .pkg: checks everything first, and writes the package only when
// nothing is wrong (a failed build also removes an older package, so nothing stale is used).
class PackageBuilder {
 public:
  static Diagnostics check(const std::filesystem::path& dir);
  static Diagnostics build(const std::filesystem::path& dir, const std::filesystem::path& out);
};

}  // namespace pkgbuild
