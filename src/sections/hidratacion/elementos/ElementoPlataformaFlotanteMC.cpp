/*
 * Lays a floating platform from left to right; with largo 2 the middles sit at 115 and 275, the
 * end at 435, and the width is 602.
 */
#include "sections/hidratacion/elementos/ElementoPlataformaFlotanteMC.h"

#include "sections/hidratacion/data/HidratacionAssets.h"

ElementoPlataformaFlotanteMC::ElementoPlataformaFlotanteMC(Params config) : ElementoPlataformaMC(std::move(config)) {
  const unsigned n = largo();
  // A picture wider than 115 starts at a negative x.
  addPiece(HidratacionAssets::FLOTANTE_2, LEFT_END - HidratacionAssets::ancho(HidratacionAssets::FLOTANTE_2), true);
  for (unsigned i = 0; i < n; ++i) addPiece(HidratacionAssets::FLOTANTE_1, LEFT_END + MIDDLE * i, false);
  addPiece(HidratacionAssets::FLOTANTE_2, LEFT_END + MIDDLE * n, false);
  setWidth(LEFT_END + MIDDLE * n + RIGHT_END);
}
