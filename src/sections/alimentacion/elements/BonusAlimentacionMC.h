#pragma once
#include "runtime/MovieClip.h"

// The bonus bar: fills toward the healthy catches counted for the bonus and glows when full.
class BonusAlimentacionMC : public rt::MovieClip {
 public:
  static constexpr int BARRA_FRAMES = 361;

  double percent() const { return percent_; }
  void setPercent(double value);
  void nextFrame();

  const rt::MovieClipPtr& barra() const { return barra_; }
  const rt::MovieClipPtr& glow() const { return glow_; }
  int frGo() const { return frGo_; }

 protected:
  void onConstructed() override;

 private:
  void stepBarra();
  void stepGlow();

  rt::MovieClipPtr barra_;
  rt::MovieClipPtr glow_;
  int speedCrece_ = 5;
  int speedDecrece_ = 15;
  double percent_ = 0;
  int frGo_ = 1;
};
