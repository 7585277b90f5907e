#pragma once
#include "sections/hidratacion/elementos/ElementoMC.h"

// Scenery that only scrolls: posts, and pieces of water.
class ElementoEstaticoMC : public ElementoMC {
 public:
  static constexpr const char* ELEMENT_POSTES = "postes";
  static constexpr const char* ELEMENT_AGUA_TOP = "aguaTop";
  static constexpr const char* ELEMENT_AGUA_BOTTOM = "aguaBottom";

  // The water body lies under the 13 px surface.
  static constexpr double AGUA_TOP_Y = 13;

  explicit ElementoEstaticoMC(Params config);
};
