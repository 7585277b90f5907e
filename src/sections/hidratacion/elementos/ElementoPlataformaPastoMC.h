#pragma once
#include "sections/hidratacion/elementos/ElementoPlataformaMC.h"

// Grass ground: an end piece, `largo` middle pieces and the end piece mirrored.
class ElementoPlataformaPastoMC : public ElementoPlataformaMC {
 public:
  static constexpr double END = 167;
  static constexpr double MIDDLE = 285;

  explicit ElementoPlataformaPastoMC(Params config);
};
