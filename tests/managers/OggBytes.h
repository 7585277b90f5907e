#pragma once
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "AudioEncoder.h"

namespace testsound {

// A tone, a different pitch per channel, encoded as Ogg Vorbis.
inline std::vector<std::uint8_t> oggTone(int rate, int channels, int ms = 250) {
  synth::Audio audio;
  audio.rate = rate;
  audio.channels = channels;
  const int frames = rate * ms / 1000;
  for (int i = 0; i < frames; ++i) {
    for (int c = 0; c < channels; ++c) {
      audio.samples.push_back(0.4f * static_cast<float>(std::sin(i * 2 * std::numbers::pi * (440 + 110 * c) / rate)));
    }
  }
  return synth::AudioEncoder::ogg(audio);
}

}  // namespace testsound
