#include "shell/Main.h"

#include "runtime/Debug.h"

namespace {
std::vector<std::string>& lines() {
  static std::vector<std::string> all;
  return all;
}
}  // namespace

void Main::logText(const std::string& text) {
  lines().push_back(text);
  rt::debugOutput(text);
}

const std::vector<std::string>& Main::loggedLines() { return lines(); }

void Main::clearLoggedLines() { lines().clear(); }
