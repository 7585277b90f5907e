#pragma once

#include "Diagnostics.h"
#include "SourcePackage.h"

namespace pkgbuild {

// Checks every symbol definition against the format: its name, kind, fields and source files.
class SymbolChecker {
 public:
  SymbolChecker(const SourcePackage& package, Diagnostics& out) : package_(package), out_(out) {}
  void checkAll();

 private:
  void checkName(const std::string& name, const SourceSymbol& symbol);
  void checkPicture(const std::string& name, const SourceSymbol& symbol);
  void checkShape(const std::string& name, const SourceSymbol& symbol);
  void checkText(const std::string& name, const SourceSymbol& symbol);
  void checkSound(const std::string& name, const SourceSymbol& symbol);
  void checkFont(const std::string& name, const SourceSymbol& symbol);

  const SourcePackage& package_;
  Diagnostics& out_;
};

}  // namespace pkgbuild
