/*
 * Turns progress within one start-up phase into overall progress by linear interpolation.
 */
#include "shell/LoadingProgress.h"

#include <algorithm>

#include "kit/PavikFunctions.h"

void LoadingProgress::setPhase(std::size_t phase) { phase_ = std::min(phase, LAST_PHASE); }

double LoadingProgress::overallPercent(double phasePercent) const {
  const double p = PavikFunctions::getLimitedValue(phasePercent, 0, 100);
  const double from = v_percents[phase_];
  const double to = v_percents[phase_ + 1];
  // In phase 2, 50 gives 30 + 60 * 50 / 100 = 60.
  return from + (to - from) * p / 100;
}
