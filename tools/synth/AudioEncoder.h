#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Audio.h"

namespace synth {

// Encodes samples as a file: Ogg Vorbis or 16-bit PCM WAV.
class AudioEncoder {
 public:
  static std::vector<uint8_t> ogg(const Audio& audio, float quality = 0.5f);
  static std::vector<uint8_t> wav(const Audio& audio);
  // By the name's ending: ".wav" is WAV, anything else Ogg Vorbis.
  static std::vector<uint8_t> forFileName(const Audio& audio, const std::string& name);
};

}  // namespace synth
