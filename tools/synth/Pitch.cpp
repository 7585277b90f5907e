/*
 * Turns text into a frequency: a leading digit means plain Hz, anything else must be a note
 * letter, an optional accidental and an octave. Text that fits neither gives nullopt.
 */
#include "Pitch.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace synth {

namespace {

std::optional<double> parseNumber(const std::string& text) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  double value = std::strtod(text.c_str(), &end);
  // Refuses trailing text such as "440Hz", and also 0, so callers may use 0 as a marker of their
  // own.
  if (end != text.c_str() + text.size() || !(value > 0) || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<int> semitoneOfLetter(char letter) {
  switch (std::toupper(static_cast<unsigned char>(letter))) {
    case 'C': return 0;
    case 'D': return 2;
    case 'E': return 4;
    case 'F': return 5;
    case 'G': return 7;
    case 'A': return 9;
    case 'B': return 11;
    default: return std::nullopt;
  }
}

}  // namespace

std::optional<double> parseFrequency(const std::string& text) {
  if (text.empty()) return std::nullopt;
  if (std::isdigit(static_cast<unsigned char>(text[0]))) return parseNumber(text);
  auto semitone = semitoneOfLetter(text[0]);
  if (!semitone) return std::nullopt;
  size_t pos = 1;
  // The first letter is already taken, so "bb3" is B flat. Cb4 gives semitone -1 and ends up as
  // B3.
  if (pos < text.size() && (text[pos] == '#' || text[pos] == 'b')) {
    *semitone += text[pos] == '#' ? 1 : -1;
    ++pos;
  }
  std::string octaveText = text.substr(pos);
  if (octaveText.empty() || octaveText.size() > 2) return std::nullopt;
  for (size_t i = 0; i < octaveText.size(); ++i) {
    bool sign = i == 0 && octaveText[i] == '-';
    if (!sign && !std::isdigit(static_cast<unsigned char>(octaveText[i]))) return std::nullopt;
  }
  int octave = std::atoi(octaveText.c_str());
  if (octave < -1 || octave > 9) return std::nullopt;
  // For A4 this is (4 + 1) * 12 + 9 = 69, hence 440 Hz; C4 is 60, about 261.63 Hz.
  int midi = (octave + 1) * 12 + *semitone;
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

}  // namespace synth
