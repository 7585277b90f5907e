#pragma once

#include "Recipe.h"

namespace synth {

// A state-variable filter that stays stable while its cutoff moves.
class Filter {
 public:
  Filter(FilterType type, double q);

  void setCutoff(double cutoff, double sampleRate);
  double process(double x);

 private:
  FilterType type_;
  double k_;
  double a1_ = 0, a2_ = 0, a3_ = 0;
  double ic1_ = 0, ic2_ = 0;
};

}  // namespace synth
