#pragma once

namespace synth {

// A second-order section in direct form, for measuring: its coefficients stay fixed.
class Biquad {
 public:
  struct Coefficients {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;  // a0 is 1
  };

  explicit Biquad(const Coefficients& c) : c_(c) {}

  // Butterworth-style sections designed on the analogue prototype, warped to hit `hz` exactly.
  static Coefficients highPass(double hz, double q, double rate);
  static Coefficients lowPass(double hz, double q, double rate);
  // A high shelf of `gainDb` whose lower corner is set by `bandGain` (the shelf's gain at the
  // corner as a power of the full gain), as the loudness weighting's first stage is drawn.
  static Coefficients highShelf(double hz, double gainDb, double q, double bandGain, double rate);

  double process(double x) {
    double y = c_.b0 * x + s1_;
    s1_ = c_.b1 * x - c_.a1 * y + s2_;
    s2_ = c_.b2 * x - c_.a2 * y;
    return y;
  }

 private:
  Coefficients c_;
  double s1_ = 0, s2_ = 0;
};

}  // namespace synth
