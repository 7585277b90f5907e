/*
 * Keeps the tongue's clip stopped and turns the points orig and dest into its position, rotation
 * and stretch.
 */
#include "sections/alimentacion/elements/PersonajeAlimentacionLenguaMC.h"

#include "kit/PavikFunctions.h"
#include "sections/common/GameBaseMC.h"

PersonajeAlimentacionLenguaMC::PersonajeAlimentacionLenguaMC() { setVisible(false); }

void PersonajeAlimentacionLenguaMC::onConstructed() {
  GameBaseMC::stopAll(*this);
  setVisible(false);
}

void PersonajeAlimentacionLenguaMC::show() {
  setVisible(true);
  setFrame(1);
}

void PersonajeAlimentacionLenguaMC::hide() { setVisible(false); }

void PersonajeAlimentacionLenguaMC::setFrame(int frame) { GameBaseMC::showFrame(*this, frame); }

void PersonajeAlimentacionLenguaMC::refreshPosition() {
  setPosition(orig.x, orig.y);
  setRotation(PavikFunctions::angulo(dest.x - orig.x, orig.y - dest.y));
  // Only x is scaled, so the tongue keeps its thickness: a target 150 away gives 150 / 300 = 0.5.
  setScaleX(PavikFunctions::distanciaCartesiana(orig.x, orig.y, dest.x, dest.y) / LENGTH);
}
