/*
 * Turns a count of frames into time left by a falling linear map: count 0 gives TIEMPO_COUNT_TOTAL
 * and TIEMPO_FRS_TOTAL gives 0.
 */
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

void TimerHidratacionMC::setRestante(double value) {
  restante_ = value;
  // Rounds down, so 59.9 shows 59; without the text field the value is still kept.
  if (auto text = child<rt::TextField>("tiempo_txt"))
    text->setText(std::to_string(static_cast<long long>(std::floor(value))) + SUFFIX);
}
