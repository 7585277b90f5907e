#include "Oscillator.h"

#include <cmath>

namespace synth {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Smooths the saw's jump over one sample on each side, so it does not alias into a hiss.
double polyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

double wrap(double phase) { return phase - std::floor(phase); }

}  // namespace

Oscillator::Oscillator(Wave wave, double softness, uint32_t seed, double startPhase)
    : wave_(wave),
      softness_(softness),
      softNorm_(1.0 / std::tanh(softness)),
      phase_(wrap(startPhase)),
      state_(seed ? seed : 0x9e3779b9u) {}

double Oscillator::noise() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return state_ / 2147483647.5 - 1.0;
}

double Oscillator::shape(double phase, double increment) {
  switch (wave_) {
    case Wave::Sine:
      return std::sin(kTwoPi * phase);
    case Wave::Triangle:
      return 4.0 * std::fabs(phase - 0.5) - 1.0;
    case Wave::Square:
      // A squashed sine: its edges are as soft as `softness` makes them.
      return std::tanh(softness_ * std::sin(kTwoPi * phase)) * softNorm_;
    case Wave::Saw:
      return 2.0 * phase - 1.0 - polyBlep(phase, increment);
    case Wave::Noise:
      return noise();
  }
  return 0.0;
}

double Oscillator::next(double frequency, double sampleRate, double phaseOffset) {
  double increment = std::fabs(frequency) / sampleRate;
  double value = shape(wrap(phase_ + phaseOffset), increment > 0 ? increment : 1e-9);
  phase_ = wrap(phase_ + increment);
  return value;
}

}  // namespace synth
