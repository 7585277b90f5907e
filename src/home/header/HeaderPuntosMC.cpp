/*
 * Shows a score as text of at least five digits and a type as a frame of the icon; each value is
 * kept even when its child is absent.
 */
#include "home/header/HeaderPuntosMC.h"

#include "kit/PavikFunctions.h"
#include "runtime/TextField.h"

void HeaderPuntosMC::onConstructed() {
  stop();
  setPuntos(0);
  setType(type_);
}

void HeaderPuntosMC::setPuntos(double value) {
  puntos_ = value;
  if (auto text = child<rt::TextField>("puntos_txt")) text->setText(PavikFunctions::fullInt(value, 5));
}

void HeaderPuntosMC::setType(std::uint32_t value) {
  type_ = value;
  if (auto icon = child<rt::MovieClip>("ico_mc")) icon->gotoAndStop(static_cast<int>(value));
}
