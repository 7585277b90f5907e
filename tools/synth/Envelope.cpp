#include "Envelope.h"

#include <algorithm>
#include <cmath>

namespace synth {

namespace {

// Shortest edges: an instant step clicks.
constexpr double kMinAttack = 0.0005;
constexpr double kMinRelease = 0.002;

// Falls from 1 at x = 0 to 0 at x = 1, fast at first, like a natural decay.
double fall(double x) {
  constexpr double k = 5.0;
  x = std::clamp(x, 0.0, 1.0);
  return (std::exp(-k * x) - std::exp(-k)) / (1.0 - std::exp(-k));
}

}  // namespace

Envelope::Envelope(const EnvelopeShape& shape, double noteLength) : shape_(shape), noteLength_(noteLength) {
  shape_.attack = std::max(shape_.attack, kMinAttack);
  shape_.release = std::max(shape_.release, kMinRelease);
  releaseStart_ = held(noteLength_);
}

double Envelope::held(double t) const {
  if (t < shape_.attack) return t / shape_.attack;
  double d = t - shape_.attack;
  if (d < shape_.decay) return shape_.sustain + (1.0 - shape_.sustain) * fall(d / shape_.decay);
  return shape_.sustain;
}

double Envelope::level(double t) const {
  if (t < 0) return 0;
  if (t < noteLength_) return held(t);
  double r = t - noteLength_;
  if (r >= shape_.release) return 0;
  return releaseStart_ * fall(r / shape_.release);
}

}  // namespace synth
