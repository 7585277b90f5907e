/*
 * Reports a window's stages as events; `close` only announces the closing, and `closed` is a
 * separate report.
 */
#include "kit/windows/WindowMC.h"

#include "kit/windows/WindowEvent.h"

void WindowMC::close() {
  WindowEvent e(WindowEvent::ON_WINDOW_CLOSING, this);
  dispatchEvent(e);
}

void WindowMC::opened() {
  WindowEvent e(WindowEvent::ON_WINDOW_OPENED, this);
  dispatchEvent(e);
}

void WindowMC::closed() {
  WindowEvent e(WindowEvent::ON_WINDOW_CLOSED, this);
  dispatchEvent(e);
}
