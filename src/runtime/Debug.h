#pragma once
#include <functional>
#include <string>

namespace rt {

// The debug output (stderr by default). Tests may capture it.
void debugOutput(const std::string& text);
using DebugSink = std::function<void(const std::string&)>;
// Replaces the sink; returns the previous one. An empty sink restores stderr.
DebugSink setDebugSink(DebugSink sink);

}  // namespace rt
