#pragma once
#include <string>
#include <vector>

// The application's root. For now it offers the class-level log call every part uses.
class Main {
 public:
  // Appends one line to the log panel (and the debug output).
  static void logText(const std::string& text);
  // Every line logged so far in this run, oldest first.
  static const std::vector<std::string>& loggedLines();
  static void clearLoggedLines();
};
