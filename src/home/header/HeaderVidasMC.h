#pragma once
#include <cstdint>

#include "runtime/MovieClip.h"

// The header's lives: three icons, each a life (frame 1) or an empty place (frame 2).
class HeaderVidasMC : public rt::MovieClip {
 public:
  static constexpr std::uint32_t MAX_VIDAS = 3;

  std::uint32_t vidas() const { return vidas_; }
  void setVidas(double value);

 protected:
  void onConstructed() override;

 private:
  std::uint32_t vidas_ = 0;
};
