#pragma once
#include <functional>
#include <string>

namespace rt {

// The debug output (stderr by default). Tests may capture it. Safe from any thread: lines are
// written one at a time, so a sink is never called twice at once (and must not log itself).
void debugOutput(const std::string& text);
using DebugSink = std::function<void(const std::string&)>;
// Replaces the sink; returns the previous one. An empty sink restores stderr.
DebugSink setDebugSink(DebugSink sink);

}  // namespace rt
