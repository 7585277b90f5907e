/*
 * Shows the shared drop picture and gives its height to the base's distance measure, 0 when it is
 * missing.
 */
#include "sections/hidratacion/elementos/ElementoComidaGotaMC.h"

#include "sections/hidratacion/data/HidratacionAssets.h"

ElementoComidaGotaMC::ElementoComidaGotaMC() {
  pictureInView(HidratacionAssets::GOTA);
  setWidth(WIDTH);
}

double ElementoComidaGotaMC::drawnHeight() const { return HidratacionAssets::alto(HidratacionAssets::GOTA); }
