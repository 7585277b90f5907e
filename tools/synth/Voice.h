#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Envelope.h"
#include "Recipe.h"

namespace synth {

// One note of an instrument, added into an interleaved buffer.
class Voice {
 public:
  Voice(const Instrument& instrument, double frequency, double duration, double gain, double pan, int rate,
        uint32_t seed);

  // Frames from the note's start until its release has died away.
  size_t frames() const;
  void addInto(std::vector<float>& buffer, int channels, size_t startFrame) const;

 private:
  double pitchFactor(double t) const;
  double cutoffAt(double t) const;

  const Instrument& instrument_;
  double frequency_;
  double gain_;
  double pan_;
  int rate_;
  uint32_t seed_;
  Envelope envelope_;
};

}  // namespace synth
