#pragma once

#include <cstdint>

#include "Recipe.h"

namespace synth {

// One waveform at a frequency that may change every sample.
class Oscillator {
 public:
  Oscillator(Wave wave, double softness, uint32_t seed, double startPhase);

  // The next sample in [-1, 1]; `phaseOffset` (in cycles) is the frequency modulation.
  double next(double frequency, double sampleRate, double phaseOffset = 0);

 private:
  double shape(double phase, double increment);
  double noise();

  Wave wave_;
  double softness_;
  double softNorm_;
  double phase_;
  uint32_t state_;
};

}  // namespace synth
