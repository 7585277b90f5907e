#include "windows/WindowPauseMC.h"

#include "runtime/PointerEvent.h"
#include "runtime/Stage.h"

// The cover and the panel lie over everything, so the closing press lands on them and never on
// the paused screen; the stage hears it wherever it falls.
void WindowPauseMC::enable() {
  press_.reset();
  if (rt::Stage* s = stage()) press_ = s->connect(rt::PointerEvent::POINTER_DOWN, [this](rt::Event&) { close(); });
}

void WindowPauseMC::disable() { press_.reset(); }
