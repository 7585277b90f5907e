/*
 * Fills the texts and the icon from windowParams before the panel slides in, then closes on either
 * button. Only the retry button sets windowResult; the continue button leaves it as it was.
 */
#include "windows/WindowFinJuegoMC.h"

#include "kit/ParamReader.h"
#include "kit/PavikFunctions.h"
#include "kit/buttons/MobileButtonMC.h"
#include "runtime/TextField.h"

void WindowFinJuegoMC::open() {
  fillFromParams();
  OrvanWindowMC::open();
}

// A missing key, a 0 or an empty text takes the default.
void WindowFinJuegoMC::fillFromParams() {
  const std::string titulo = ParamReader::text(windowParams, "titulo");
  // Compared as the number it was read as: 2 picks icon frame 2, while 1, 0 or 7 pick frame 1.
  const double type = ParamReader::number(windowParams, "puntosType");
  if (auto f = control<rt::TextField>("titulo_txt")) f->setText(titulo.empty() ? TITULO_DEFAULT : titulo);
  // Written even when empty, so text left in the layout does not show; only the title has a
  // default.
  if (auto f = control<rt::TextField>("texto_txt")) f->setText(ParamReader::text(windowParams, "texto"));
  if (auto f = control<rt::TextField>("puntos_txt")) {
    f->setText(PavikFunctions::fullInt(ParamReader::number(windowParams, "puntos"), DIGITS));
  }
  if (auto f = control<rt::TextField>("bestScore_txt")) {
    f->setText(PavikFunctions::fullInt(ParamReader::number(windowParams, "bestScore"), DIGITS));
  }
  // The icon has a frame per kind of points only; anything else shows the fruits.
  if (auto icon = control<rt::MovieClip>("ico_mc")) icon->gotoAndStop(type == PUNTOS_TYPE_GOTAS ? 2 : 1);
}

void WindowFinJuegoMC::enable() {
  buttons_.disableAll();
  buttons_.onRelease(control<MobileButtonMC>("btnContinuar_mc"), [this] { close(); });
  buttons_.onRelease(control<MobileButtonMC>("btnReintentar_mc"), [this] {
    // Set before close(), which may report the window closed before it returns.
    windowResult = RESULT_REINTENTAR;
    close();
  });
}

void WindowFinJuegoMC::disable() { buttons_.disableAll(); }
