#include "runtime/Debug.h"

#include <cstdio>

namespace rt {

namespace {
DebugSink& sink() {
  static DebugSink s;
  return s;
}
}  // namespace

void debugOutput(const std::string& text) {
  if (sink()) {
    sink()(text);
  } else {
    std::fprintf(stderr, "%s\n", text.c_str());
  }
}

DebugSink setDebugSink(DebugSink next) {
  DebugSink previous = std::move(sink());
  sink() = std::move(next);
  return previous;
}

}  // namespace rt
