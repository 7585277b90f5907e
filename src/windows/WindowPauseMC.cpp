#include "windows/WindowPauseMC.h"

#include "runtime/PointerEvent.h"
#include "runtime/Stage.h"

WindowPauseMC::~WindowPauseMC() { stopListening(); }

// The cover and the panel lie over everything, so the closing press lands on them and never on
// the paused screen; the stage hears it wherever it falls.
void WindowPauseMC::enable() {
  stopListening();
  rt::Stage* s = stage();
  if (!s) return;
  stage_ = s->weak_from_this();
  pressListener_ = s->addEventListener(rt::PointerEvent::POINTER_DOWN, [this](rt::Event&) { close(); });
}

void WindowPauseMC::disable() { stopListening(); }

void WindowPauseMC::stopListening() {
  if (auto s = stage_.lock()) s->removeEventListener(pressListener_);
  stage_.reset();
  pressListener_ = 0;
}
