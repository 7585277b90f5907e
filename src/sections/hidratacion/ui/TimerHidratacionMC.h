#pragma once
#include "runtime/MovieClip.h"

// Counts the played frames and shows the seconds left, 30 down to 0; its count of time left runs
// from 60 down to 0.
class TimerHidratacionMC : public rt::MovieClip {
 public:
  // What follows the number on the display.
  static constexpr const char* SUFFIX = "\u00B4";

  TimerHidratacionMC();

  unsigned currentCount() const { return currentCount_; }
  void setCurrentCount(unsigned count);
  double restante() const { return restante_; }
  void setRestante(double value);
  void nextFrame() { setCurrentCount(currentCount_ + 1); }

 protected:
  void onConstructed() override;

 private:
  unsigned currentCount_ = 0;
  double restante_ = 0;
};
