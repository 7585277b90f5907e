/*
 * Sends each line to one process-wide sink, or to stderr when none is set.
 */
#include "runtime/Debug.h"

#include <cstdio>
#include <mutex>

namespace rt {

namespace {
struct Output {
  std::mutex mutex;  // package workers log too
  DebugSink sink;
};

Output& output() {
  static Output o;
  return o;
}
}  // namespace

void debugOutput(const std::string& text) {
  Output& out = output();
  std::lock_guard lock(out.mutex);
  if (out.sink) {
    // Runs with the lock held, so a sink that logs would lock the same mutex twice.
    out.sink(text);
  } else {
    std::fprintf(stderr, "%s\n", text.c_str());
  }
}

DebugSink setDebugSink(DebugSink next) {
  Output& out = output();
  std::lock_guard lock(out.mutex);
  DebugSink previous = std::move(out.sink);
  out.sink = std::move(next);
  return previous;
}

}  // namespace rt
