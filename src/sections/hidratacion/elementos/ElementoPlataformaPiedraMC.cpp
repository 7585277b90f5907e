/*
 * Picks a stone's picture by kind; a missing or unknown kind ends in the last branch, as
 * ELEMENT_AGUA_BIG does, and the width follows the picture.
 */
#include "sections/hidratacion/elementos/ElementoPlataformaPiedraMC.h"

#include "sections/hidratacion/data/HidratacionAssets.h"

ElementoPlataformaPiedraMC::ElementoPlataformaPiedraMC(Params config) : ElementoPlataformaMC(std::move(config)) {
  const std::string k = kind(ELEMENT_AGUA_BIG);
  if (k == ELEMENT_AGUA_SMALL) {
    pictureInView(HidratacionAssets::PIEDRA2);
  } else if (k == ELEMENT_PASTO_BIG) {
    pictureInView(HidratacionAssets::PIEDRA);
  } else {
    pictureInView(HidratacionAssets::PIEDRA4);
  }
}
