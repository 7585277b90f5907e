/*
 * Keeps problems in the order they were added and prints them one after another, in the form:
 * file: "entry": message, without the entry when empty.
 */
#include "Diagnostics.h"

namespace pkgbuild {

std::string Diagnostic::text() const {
  std::string out = file + ": ";
  if (!entry.empty()) out += "\"" + entry + "\": ";
  return out + message;
}

void Diagnostics::add(std::string file, std::string entry, std::string message) {
  list_.push_back({std::move(file), std::move(entry), std::move(message)});
}

std::string Diagnostics::text() const {
  std::string out;
  for (const auto& d : list_) out += d.text() + "\n";
  return out;
}

}  // namespace pkgbuild
