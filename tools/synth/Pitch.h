#pragma once

#include <optional>
#include <string>

namespace synth {

// Frequency in Hz of a note name ("C4", "F#5", "Bb3"; A4 = 440) or of a plain number of Hz.
std::optional<double> parseFrequency(const std::string& text);

}  // namespace synth
