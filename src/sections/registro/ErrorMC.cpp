/*
 * Shows a notice that starts hidden, plays to its last frame and listens for a click only from
 * there, so an early click closes nothing.
 */
#include "sections/registro/ErrorMC.h"

#include "runtime/PointerEvent.h"

void ErrorMC::onConstructed() {
  setVisible(false);
  gotoAndStop(1);
  addFrameScript(totalFrames(), [this] { arrived(); });
}

void ErrorMC::open() {
  click_.reset();
  setVisible(true);
  gotoAndPlay(1);
  if (totalFrames() == 1) arrived();  // a one-frame notice never arrives at its last frame again
}

void ErrorMC::arrived() {
  stop();
  click_ = connect(rt::PointerEvent::CLICK, [this](rt::Event&) { close(); });
}

void ErrorMC::close() {
  click_.reset();
  setVisible(false);
  stop();
}
