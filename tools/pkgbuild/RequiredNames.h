#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "Diagnostics.h"

namespace pkgbuild {

// One line of required.txt: a name the game asks the package for, and the named children
// (paths through nested clips, "content_mc/btn1_mc") its timeline must hold.
struct RequiredName {
  std::string name;
  std::vector<std::string> children;
  int line = 0;
};

class RequiredNames {
 public:
  static std::vector<RequiredName> parse(const std::string& text, const std::string& file, Diagnostics& out);
  static std::vector<RequiredName> read(const std::filesystem::path& path, Diagnostics& out);
};

}  // namespace pkgbuild
