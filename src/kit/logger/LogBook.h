#pragma once
#include <memory>
#include <string>
#include <vector>

#include "kit/ServiceState.h"
#include "kit/logger/Logger.h"

// The run's log: every line any part writes, stamped with the loop's clock, sent to the debug
// output and kept for the log panel, which may be made after the first lines.
class LogBook {
 public:
  static void write(const std::string& text);
  // The lines as written, without their stamps.
  static const std::vector<std::string>& lines();
  static void clear();
  // The panel receives every stamped line so far, then each new one, while it exists.
  static void showIn(const std::shared_ptr<Logger>& panel);
  // The panel the lines are shown in, if it still exists.
  static std::shared_ptr<Logger> panel();

  // The running application owns it.
  struct State {
    std::vector<std::string> lines;
    std::vector<std::string> stamped;
    std::weak_ptr<Logger> panel;
  };
};
