#pragma once
#include "runtime/MovieClip.h"

// The header's best score, five digits at least.
class HeaderBestScoreMC : public rt::MovieClip {
 public:
  double puntos() const { return puntos_; }
  void setPuntos(double value);

 protected:
  void onConstructed() override;

 private:
  double puntos_ = 0;
};
