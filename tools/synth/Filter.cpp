/*
 * Filters a signal sample by sample with two integrator states; setCutoff must run before the
 * first process, because the coefficients start at 0.
 */
#include "Filter.h"

#include <algorithm>
#include <cmath>

namespace synth {

Filter::Filter(FilterType type, double q) : type_(type), k_(1.0 / q) {}

void Filter::setCutoff(double cutoff, double sampleRate) {
  // Keeps the tangent finite and positive: at 44100 Hz the ceiling is 19845 Hz.
  double fc = std::clamp(cutoff, 10.0, 0.45 * sampleRate);
  double g = std::tan(3.141592653589793 * fc / sampleRate);
  a1_ = 1.0 / (1.0 + g * (g + k_));
  a2_ = g * a1_;
  a3_ = g * a2_;
}

double Filter::process(double x) {
  if (type_ == FilterType::None) return x;
  double v3 = x - ic2_;
  double v1 = a1_ * ic1_ + a2_ * v3;
  double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
  // The states carry over when setCutoff changes the coefficients, so a moving cutoff does not
  // restart the filter.
  ic1_ = 2.0 * v1 - ic1_;
  ic2_ = 2.0 * v2 - ic2_;
  switch (type_) {
    case FilterType::Lowpass: return v2;
    case FilterType::Highpass: return x - k_ * v1 - v2;
    case FilterType::Bandpass: return k_ * v1;  // unity gain at the centre
    case FilterType::None: break;
  }
  return x;
}

}  // namespace synth
