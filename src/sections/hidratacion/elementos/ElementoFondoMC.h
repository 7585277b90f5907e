#pragma once
#include "sections/hidratacion/elementos/ElementoMC.h"

// Scenery behind the level; the level places none.
class ElementoFondoMC : public ElementoMC {
 public:
  explicit ElementoFondoMC(Params config = nullptr) : ElementoMC(std::move(config)) { type_ = TYPE_FONDO; }
};
