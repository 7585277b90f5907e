#include "sections/hidratacion/ui/TimerHidratacionMC.h"

#include <cmath>
#include <string>

#include "kit/PavikFunctions.h"
#include "runtime/TextField.h"
#include "sections/hidratacion/data/HidratacionData.h"

TimerHidratacionMC::TimerHidratacionMC() { setCurrentCount(0); }

void TimerHidratacionMC::onConstructed() {
  stop();
  setCurrentCount(currentCount_);
}

void TimerHidratacionMC::setCurrentCount(unsigned count) {
  currentCount_ = count;
  setRestante(PavikFunctions::map(count, 0, HidratacionData::TIEMPO_FRS_TOTAL, HidratacionData::TIEMPO_COUNT_TOTAL, 0));
}

// The count runs 60 to 0 over the game's frames; read as seconds it must last as long as its
// number says, so the display shows the real seconds left, reaching 0 when the time is up.
void TimerHidratacionMC::setRestante(double value) {
  restante_ = value;
  constexpr double SECONDS_PER_UNIT = static_cast<double>(HidratacionData::TIEMPO_FRS_TOTAL) /
                                      HidratacionData::FRAMES_POR_SEGUNDO / HidratacionData::TIEMPO_COUNT_TOTAL;
  // The slack keeps a rounding error of the count's scaling from showing one second too many.
  const auto seconds = static_cast<long long>(std::ceil(value * SECONDS_PER_UNIT - 1e-9));
  if (auto text = child<rt::TextField>("tiempo_txt")) text->setText(std::to_string(seconds) + SUFFIX);
}
