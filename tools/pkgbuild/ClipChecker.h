#pragma once

#include <map>
#include <string>
#include <vector>

#include "Diagnostics.h"
#include "SourcePackage.h"

namespace pkgbuild {

// Checks timeline clips: frames, labels, actions, layers of keyframes and what they refer to.
class ClipChecker {
 public:
  ClipChecker(const SourcePackage& package, Diagnostics& out) : package_(package), out_(out) {}

  void check(const std::string& name, const SourceSymbol& symbol);
  // A clip that holds itself, directly or through others, could never be built.
  void checkCycles();

 private:
  bool visit(const std::string& name, std::vector<std::string>& path, std::map<std::string, int>& state);

  const SourcePackage& package_;
  Diagnostics& out_;
};

}  // namespace pkgbuild
