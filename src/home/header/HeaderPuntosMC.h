#pragma once
#include <cstdint>

#include "runtime/MovieClip.h"

// The header's points: five digits at least, and an icon of fruit or drops.
class HeaderPuntosMC : public rt::MovieClip {
 public:
  double puntos() const { return puntos_; }
  void setPuntos(double value);
  std::uint32_t type() const { return type_; }
  void setType(std::uint32_t value);

 protected:
  void onConstructed() override;

 private:
  double puntos_ = 0;
  std::uint32_t type_ = 1;
};
