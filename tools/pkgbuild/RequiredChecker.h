#pragma once

#include <string>

#include "Diagnostics.h"
#include "SourcePackage.h"

namespace pkgbuild {

// Checks that the package defines every name of its required.txt and that each listed clip holds
// the listed children.
class RequiredChecker {
 public:
  RequiredChecker(const SourcePackage& package, Diagnostics& out) : package_(package), out_(out) {}
  void checkAll();

 private:
  bool holds(const std::string& clip, const std::string& path, int depth) const;

  const SourcePackage& package_;
  Diagnostics& out_;
};

}  // namespace pkgbuild
