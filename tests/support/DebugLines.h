#pragma once
#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "runtime/Debug.h"

namespace testsupport {

// Lines written to the debug output while it lives, from any thread (package workers write too);
// the output before it comes back when it goes.
class DebugLines {
 public:
  DebugLines()
      : previous_(rt::setDebugSink([this](const std::string& line) {
          std::lock_guard lock(mutex_);
          lines_.push_back(line);
        })) {}
  ~DebugLines() { rt::setDebugSink(previous_); }
  DebugLines(const DebugLines&) = delete;
  DebugLines& operator=(const DebugLines&) = delete;

  std::vector<std::string> lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
  }
  // How many lines hold the text.
  std::size_t count(const std::string& needle) const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(std::count_if(lines_.begin(), lines_.end(), [&](const std::string& l) {
      return l.find(needle) != std::string::npos;
    }));
  }
  bool mentions(const std::string& needle) const { return count(needle) > 0; }
  bool has(const std::string& line) const {
    std::lock_guard lock(mutex_);
    return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
  }
  void clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
  rt::DebugSink previous_;
};

}  // namespace testsupport
