/*
 * Offers to go on playing for a limited time, with a clock driven by a tween on a property of the
 * window itself. enable() starts the tween, which passes the seconds left through setProperty to
 * setRestante, and that picks the clock's frame. If the time runs out the window closes without
 * setting SEGUIR_JUGANDO; the button sets it first.
 */
#include "windows/WindowVidaExtraMC.h"

#include <cmath>

#include "kit/ParamReader.h"
#include "kit/PavikFunctions.h"
#include "kit/buttons/MobileButtonMC.h"
#include "runtime/Loop.h"
#include "runtime/TextField.h"

namespace {
constexpr const char* kRestante = "restante";
}

// The tween's callback holds this window's raw pointer, so the tween must not outlive it.
WindowVidaExtraMC::~WindowVidaExtraMC() { stopCountdown(); }

void WindowVidaExtraMC::onConstructed() {
  OrvanWindowMC::onConstructed();
  setRestante(TIEMPO_OFERTA);
}

void WindowVidaExtraMC::setRestante(double seconds) {
  restante_ = seconds;
  auto clock = control<rt::MovieClip>("reloj_mc");
  if (!clock) return;
  const double gone = (TIEMPO_OFERTA - seconds) / TIEMPO_OFERTA;
  // With 5 seconds left, gone is 0 and the frame is 1; with 0 left, gone is 1 and the frame is
  // RELOJ_FRAMES, the last.
  const double frame = 1 + std::floor(gone * (RELOJ_FRAMES - 1));
  // A value outside the offer's 5 seconds (or not a number) shows an empty or a full clock.
  clock->gotoAndStop(static_cast<int>(std::isnan(frame) ? 1 : PavikFunctions::getLimitedValue(frame, 1, RELOJ_FRAMES)));
}

bool WindowVidaExtraMC::setProperty(std::string_view property, double value) {
  // Other names go to the base class, so its own properties can still be set by name.
  if (property != kRestante) return OrvanWindowMC::setProperty(property, value);
  setRestante(value);
  return true;
}

std::optional<double> WindowVidaExtraMC::getProperty(std::string_view property) const {
  if (property != kRestante) return OrvanWindowMC::getProperty(property);
  return restante_;
}

void WindowVidaExtraMC::open() {
  const double vidas = ParamReader::number(windowParams, "vidas");
  // A count of 0 is shown as 1.
  if (auto f = control<rt::TextField>("vidas_txt")) f->setText(vidas == 0 ? "1" : PavikFunctions::fullInt(vidas, 1));
  OrvanWindowMC::open();
}

void WindowVidaExtraMC::enable() {
  buttons_.disableAll();
  buttons_.onRelease(control<MobileButtonMC>("btnSeguirJugando_mc"), [this] {
    windowResult = SEGUIR_JUGANDO;
    close();
  });
  startCountdown();
}

void WindowVidaExtraMC::disable() {
  buttons_.disableAll();
  stopCountdown();
}

// Quad-out: the clock fills fast at first, then slower.
void WindowVidaExtraMC::startCountdown() {
  stopCountdown();
  // For example, from 5 seconds down, after 2.5 seconds three quarters are gone and restante_ is
  // 1.25.
  countdown_ = tweenTo({{kRestante, 0}}, TIEMPO_OFERTA, rt::Easing::quadOut(), [this] {
    // Forgotten before close(), so that a disable() during closing does not kill the tween from
    // inside its own callback.
    countdown_ = 0;
    close();
  });
}

void WindowVidaExtraMC::stopCountdown() {
  if (countdown_ && rt::Loop::exists()) rt::Loop::current().tweens().kill(countdown_);
  countdown_ = 0;
}
