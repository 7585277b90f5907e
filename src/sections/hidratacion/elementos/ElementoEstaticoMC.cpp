/*
 * Picks one picture by the record's kind and leaves drawing to the base class; an unmatched kind
 * gets no picture and keeps width 0.
 */
#include "sections/hidratacion/elementos/ElementoEstaticoMC.h"

#include "sections/hidratacion/data/HidratacionAssets.h"

ElementoEstaticoMC::ElementoEstaticoMC(Params config) : ElementoMC(std::move(config)) {
  const std::string k = kind();
  if (k == ELEMENT_POSTES) {
    pictureInView(HidratacionAssets::POSTES);
  } else if (k == ELEMENT_AGUA_TOP) {
    pictureInView(HidratacionAssets::AGUA_TOP, 0, AGUA_TOP_Y);
  } else if (k == ELEMENT_AGUA_BOTTOM) {
    pictureInView(HidratacionAssets::AGUA_BOTTOM);
  }
}
