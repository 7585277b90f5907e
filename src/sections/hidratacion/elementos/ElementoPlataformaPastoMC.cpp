/*
 * Lays grass ground between two ends of 167 px; with largo 2 the middles start at 167 and 452 and
 * the width is 904.
 */
#include "sections/hidratacion/elementos/ElementoPlataformaPastoMC.h"

#include "sections/hidratacion/data/HidratacionAssets.h"

ElementoPlataformaPastoMC::ElementoPlataformaPastoMC(Params config) : ElementoPlataformaMC(std::move(config)) {
  const unsigned n = largo();
  const double right = 2 * END + MIDDLE * n;
  addPiece(HidratacionAssets::PISO_2, 0, false);
  for (unsigned i = 0; i < n; ++i) addPiece(HidratacionAssets::PISO_1, END + MIDDLE * i, false);
  // Set back by its own width so that it finishes at the right edge.
  addPiece(HidratacionAssets::PISO_2, right - HidratacionAssets::ancho(HidratacionAssets::PISO_2), true);
  setWidth(right);
}
