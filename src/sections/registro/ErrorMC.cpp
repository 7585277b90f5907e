#include "sections/registro/ErrorMC.h"

#include "runtime/PointerEvent.h"

ErrorMC::~ErrorMC() { stopListening(); }

void ErrorMC::onConstructed() {
  setVisible(false);
  gotoAndStop(1);
  addFrameScript(totalFrames(), [this] { arrived(); });
}

void ErrorMC::open() {
  stopListening();
  setVisible(true);
  gotoAndPlay(1);
  if (totalFrames() == 1) arrived();  // a one-frame notice never arrives at its last frame again
}

void ErrorMC::arrived() {
  stop();
  stopListening();
  clickListener_ = addEventListener(rt::PointerEvent::CLICK, [this](rt::Event&) { close(); });
}

void ErrorMC::close() {
  stopListening();
  setVisible(false);
  stop();
}

void ErrorMC::stopListening() {
  removeEventListener(clickListener_);
  clickListener_ = 0;
}
