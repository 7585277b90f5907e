/*
 * Measures the distance to a food's centre and plays its vanishing.
 */
#include "sections/hidratacion/elementos/ElementoComidaMC.h"

#include "kit/PavikFunctions.h"

double ElementoComidaMC::distancia(double px, double py) const {
  return PavikFunctions::distanciaCartesiana(px, py, screenX() + width() / 2, screenY() + drawnHeight() / 2);
}

// Ten calls rise 50 px; counting them avoids comparing an inexact alpha with zero.
void ElementoComidaMC::nextFrame() {
  if (status != STATUS_ANIM_COMIDO) return;
  setAlpha(alpha() - FADE_STEP);
  setY(y() - RISE_STEP);
  if (++fadeFrames_ >= FADE_FRAMES) {
    status = STATUS_COMIDO;
    setVisible(false);
  }
}
