/*
 * Shows one answer of the trivia and its outcome. setResultado hides the number and plays the
 * right or wrong mark, whose script on RESULTADO_FRAME sends ON_RESULTADO_COMPLETO; tachar draws a
 * line as long as the text.
 */
#include "sections/trivia/TriviaOpcionMC.h"

#include <cmath>

#include "kit/PavikFunctions.h"
#include "kit/buttons/ButtonEvent.h"
#include "runtime/TextField.h"

void TriviaOpcionMC::onConstructed() {
  MobileButtonMC::onConstructed();
  prepareMark("correcto_mc");
  prepareMark("incorrecto_mc");
  if (auto strike = part("tachado_mc")) {
    strike->gotoAndStop(1);
    strike->setVisible(false);
  }
}

void TriviaOpcionMC::prepareMark(const char* name) {
  auto mark = part(name);
  if (!mark) return;
  mark->gotoAndStop(1);
  mark->setVisible(false);
  // The mark holds this script, so a shared pointer in it would keep the mark alive.
  std::weak_ptr<rt::MovieClip> weak = mark;
  mark->addFrameScript(RESULTADO_FRAME, [this, weak] {
    auto m = weak.lock();
    // A mark that is not showing reports nothing when its timeline passes this frame.
    if (!m || !m->visible()) return;
    m->stop();
    ButtonEvent e(ON_RESULTADO_COMPLETO, this);
    dispatchEvent(e);
  });
}

void TriviaOpcionMC::setNumero(int n) {
  if (auto number = part("numero_mc")) number->gotoAndStop(n);
}

std::shared_ptr<rt::TextField> TriviaOpcionMC::textField() const { return child<rt::TextField>("opcion_txt"); }

void TriviaOpcionMC::setText(const std::string& text) {
  if (auto field = textField()) field->setText(text);
}

void TriviaOpcionMC::setResultado(bool right) {
  if (auto number = part("numero_mc")) number->setVisible(false);
  auto mark = part(right ? "correcto_mc" : "incorrecto_mc");
  if (!mark) {
    // Without the mark's art the answer still reports, so the screen moves on.
    ButtonEvent e(ON_RESULTADO_COMPLETO, this);
    dispatchEvent(e);
    return;
  }
  mark->setVisible(true);
  mark->gotoAndPlay(1);
}

// The line grows with the frame, so the frame follows how much of the full width the text takes.
void TriviaOpcionMC::tachar() {
  // Set even when the layout has no line to draw.
  tachada_ = true;
  auto strike = part("tachado_mc");
  if (!strike) return;
  auto field = textField();
  const double width = field ? field->textWidth() * field->scaleX() : 0;
  const double p = PavikFunctions::getPercent(width, 0, TACHADO_WIDTH);
  // Text half as wide as TACHADO_WIDTH gives frame 51; no text field gives frame 1.
  strike->gotoAndStop(1 + static_cast<int>(std::floor(100 * p)));
  strike->setVisible(true);
}
