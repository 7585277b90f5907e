#pragma once

#include "Recipe.h"

namespace synth {

// Attack, decay, sustain, release: a linear rise, then curved falls that reach their target exactly.
class Envelope {
 public:
  Envelope(const EnvelopeShape& shape, double noteLength);

  // Level in [0, 1] at `t` seconds after the note starts.
  double level(double t) const;
  // When the release has ended.
  double end() const { return noteLength_ + shape_.release; }

 private:
  double held(double t) const;  // the level before the note is released

  EnvelopeShape shape_;
  double noteLength_;
  double releaseStart_;
};

}  // namespace synth
