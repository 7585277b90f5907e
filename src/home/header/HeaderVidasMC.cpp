/*
 * Limits the number of lives to 0 to 3 and sets each icon's frame from it.
 */
#include "home/header/HeaderVidasMC.h"

#include <string>

#include "kit/PavikFunctions.h"

void HeaderVidasMC::onConstructed() {
  stop();
  setVidas(0);
}

void HeaderVidasMC::setVidas(double value) {
  vidas_ = static_cast<std::uint32_t>(PavikFunctions::getLimitedValue(value, 0, MAX_VIDAS));
  // With 2 lives, v1_mc and v2_mc go to frame 1 and v3_mc to frame 2.
  for (std::uint32_t i = 1; i <= MAX_VIDAS; ++i) {
    if (auto icon = child<rt::MovieClip>("v" + std::to_string(i) + "_mc")) icon->gotoAndStop(vidas_ >= i ? 1 : 2);
  }
}
