#pragma once
#include <memory>
#include <string>
#include <vector>

#include "runtime/Color.h"
#include "runtime/Container.h"
#include "runtime/TextField.h"

// The debug log panel: a plain text area that keeps every line of the run and shows the newest.
class Logger : public rt::Container {
 public:
  Logger(double width = 200, double height = 200, rt::Color color = {255, 0, 0}, double textSize = 20);

  void logText(const std::string& line);
  const std::vector<std::string>& lines() const { return lines_; }
  const rt::TextField& field() const { return *field_; }
  // Shows the newest lines that fit; lines logged while hidden appear once this runs.
  void refresh();

 private:

  std::shared_ptr<rt::TextField> field_;
  std::vector<std::string> lines_;
  double height_;
};
