#pragma once

#include <string>
#include <vector>

namespace pkgbuild {

// One problem found in a package's sources: the file, the symbol or line it is about, and what is wrong.
struct Diagnostic {
  std::string file;
  std::string entry;  // a symbol name, "line 3", or empty for the file as a whole
  std::string message;

  std::string text() const;
};

class Diagnostics {
 public:
  void add(std::string file, std::string entry, std::string message);
  bool empty() const { return list_.empty(); }
  size_t size() const { return list_.size(); }
  const std::vector<Diagnostic>& list() const { return list_; }
  std::string text() const;  // one line per problem

 private:
  std::vector<Diagnostic> list_;
};

}  // namespace pkgbuild
