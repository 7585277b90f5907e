/*
 * Designs three kinds of second-order section by the bilinear transform, with coefficients divided
 * by a0; the a terms follow the same formula in all three.
 */
#include "Biquad.h"

#include <cmath>
#include <numbers>

namespace synth {

namespace {

// The frequency must be below rate / 2, where the tangent has its pole; 12000 Hz at 48000 gives
// tan(pi / 4) = 1.
double warped(double hz, double rate) { return std::tan(std::numbers::pi * hz / rate); }

}  // namespace

Biquad::Coefficients Biquad::highPass(double hz, double q, double rate) {
  double k = warped(hz, rate);
  double a0 = 1 + k / q + k * k;
  return {1 / a0, -2 / a0, 1 / a0, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
}

Biquad::Coefficients Biquad::lowPass(double hz, double q, double rate) {
  double k = warped(hz, rate);
  double a0 = 1 + k / q + k * k;
  double g = k * k / a0;
  return {g, 2 * g, g, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
}

Biquad::Coefficients Biquad::highShelf(double hz, double gainDb, double q, double bandGain, double rate) {
  double k = warped(hz, rate);
  // An amplitude: 20 dB gives 10, reached at half the rate, while the gain at 0 Hz stays 1.
  double vh = std::pow(10.0, gainDb / 20);
  double vb = std::pow(vh, bandGain);
  double a0 = 1 + k / q + k * k;
  return {(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
          2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
}

}  // namespace synth
