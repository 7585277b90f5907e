// pkgbuild <package folder> <out.pkg> | pkgbuild --check <package folder>
// Builds one asset package (see docs/PACKAGES.md); prints every problem and fails when there is one.
#include <cstdio>
#include <string>

#include "PackageBuilder.h"

int main(int argc, char** argv) {
  bool checkOnly = argc == 3 && std::string(argv[1]) == "--check";
  if (argc != 3) {
    std::fprintf(stderr, "usage: pkgbuild <package folder> <out.pkg>\n       pkgbuild --check <package folder>\n");
    return 2;
  }
  auto diagnostics = checkOnly ? pkgbuild::PackageBuilder::check(argv[2]) : pkgbuild::PackageBuilder::build(argv[1], argv[2]);
  if (!diagnostics.empty()) {
    std::fputs(diagnostics.text().c_str(), stderr);
    std::fprintf(stderr, "pkgbuild: %zu problem(s) in %s\n", diagnostics.size(), checkOnly ? argv[2] : argv[1]);
    return 1;
  }
  return 0;
}
