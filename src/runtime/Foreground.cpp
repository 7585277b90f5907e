/*
 * Keeps one process-wide flag, initially true, and updates it before dispatching the change, so a
 * listener that calls active() already reads the new value.
 */
#include "runtime/Foreground.h"

namespace rt {

namespace {
bool& activeState() {
  static bool active = true;
  return active;
}
}  // namespace

EventDispatcher& Foreground::events() {
  static EventDispatcher dispatcher;
  return dispatcher;
}

bool Foreground::active() { return activeState(); }

void Foreground::report(bool active) {
  if (active == activeState()) return;
  activeState() = active;
  Event event(active ? ACTIVATE : DEACTIVATE);
  events().dispatchEvent(event);
}

}  // namespace rt
