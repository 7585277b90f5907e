/*
 * Turns the puma's energy into a gauge frame and a bonus: half full gives p 0.5, frame 51 and
 * bonus 2.
 */
#include "sections/hidratacion/ui/EnergiaHidratacionMC.h"

#include <cmath>

#include "kit/PavikFunctions.h"
#include "sections/hidratacion/data/HidratacionData.h"

EnergiaHidratacionMC::EnergiaHidratacionMC() { setEnergia(0); }

void EnergiaHidratacionMC::onConstructed() { setEnergia(energia_); }

void EnergiaHidratacionMC::setEnergia(double value) {
  // NaN and infinity leave the energy, the frame and the bonus as they were.
  if (!std::isfinite(value)) return;
  constexpr double MAX = HidratacionData::MAX_ENERGIA;
  energia_ = PavikFunctions::getLimitedValue(value, 0, MAX);
  const double p = PavikFunctions::getPercent(energia_, 0, MAX);
  gotoAndStop(1 + static_cast<int>(std::floor(100 * p)));
  // Below a quarter the bonus keeps what it was: 0 until the gauge first reaches a quarter.
  if (p == 1) {
    // Needs a full gauge; 0.99 still gives 3.
    puntosEnergia_ = 4;
  } else if (p >= 0.75) {
    puntosEnergia_ = 3;
  } else if (p >= 0.5) {
    puntosEnergia_ = 2;
  } else if (p >= 0.25) {
    puntosEnergia_ = 1;
  }
}
