#pragma once
#include "sections/hidratacion/elementos/ElementoPlataformaMC.h"

// A floating platform: the end piece mirrored, `largo` middle pieces and the end piece. The left
// end counts 115 px, the right one 167.
class ElementoPlataformaFlotanteMC : public ElementoPlataformaMC {
 public:
  static constexpr double LEFT_END = 115;
  static constexpr double RIGHT_END = 167;
  static constexpr double MIDDLE = 160;

  explicit ElementoPlataformaFlotanteMC(Params config);
};
