#pragma once
#include "sections/hidratacion/elementos/ElementoPlataformaMC.h"

// A stone to stand on, in the water or on the grass.
class ElementoPlataformaPiedraMC : public ElementoPlataformaMC {
 public:
  static constexpr const char* ELEMENT_AGUA_BIG = "aguaBig";
  static constexpr const char* ELEMENT_AGUA_SMALL = "aguaSmall";
  static constexpr const char* ELEMENT_PASTO_BIG = "pastoBig";

  explicit ElementoPlataformaPiedraMC(Params config = nullptr);
};
