#pragma once
#include "sections/hidratacion/elementos/ElementoComidaMC.h"

// A water drop. Its logical width stays 32 even when its picture is missing.
class ElementoComidaGotaMC : public ElementoComidaMC {
 public:
  static constexpr double WIDTH = 32;

  ElementoComidaGotaMC();

 protected:
  double drawnHeight() const override;
};
