/*
 * Writes the version into its field before the panel slides in, and lets the continue button close
 * the window while the window is enabled.
 */
#include "windows/WindowAcercaDeMC.h"

#include "data/AppData.h"
#include "kit/buttons/MobileButtonMC.h"
#include "runtime/TextField.h"

void WindowAcercaDeMC::open() {
  if (auto version = control<rt::TextField>("version_txt")) version->setText(AppData::appVersion());
  OrvanWindowMC::open();
}

void WindowAcercaDeMC::enable() {
  buttons_.disableAll();
  buttons_.onRelease(control<MobileButtonMC>("btnContinuar_mc"), [this] { close(); });
}

void WindowAcercaDeMC::disable() { buttons_.disableAll(); }
