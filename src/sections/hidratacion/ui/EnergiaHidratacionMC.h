#pragma once
#include "runtime/MovieClip.h"

// The puma's water: a gauge of 101 frames, empty on the first and full on the last. How full it
// is sets the bonus each further drop is worth.
class EnergiaHidratacionMC : public rt::MovieClip {
 public:
  EnergiaHidratacionMC();

  double energia() const { return energia_; }
  // Clamped to 0..MAX_ENERGIA.
  void setEnergia(double value);
  double puntosEnergia() const { return puntosEnergia_; }
  // Frames since the last drink, kept by the game.
  unsigned framesCount = 0;

 protected:
  void onConstructed() override;

 private:
  double energia_ = 0;
  double puntosEnergia_ = 0;
};
