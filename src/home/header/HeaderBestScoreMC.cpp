/*
 * Keeps the best score and writes it to the clip's text field; without that field the value is
 * still stored.
 */
#include "home/header/HeaderBestScoreMC.h"

#include "kit/PavikFunctions.h"
#include "runtime/TextField.h"

void HeaderBestScoreMC::onConstructed() {
  stop();
  setPuntos(0);
}

void HeaderBestScoreMC::setPuntos(double value) {
  puntos_ = value;
  if (auto text = child<rt::TextField>("puntos_txt")) text->setText(PavikFunctions::fullInt(value, 5));
}
