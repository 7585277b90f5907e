/*
 * Switches music and sound and closes with one of three results. The window keeps no copy of the
 * switches, so its marks are drawn from SoundManager on opening and after each press.
 */
#include "windows/WindowConfigMC.h"

#include "kit/buttons/MobileButtonMC.h"
#include "managers/SoundManager.h"

void WindowConfigMC::open() {
  refreshOffMarks();
  OrvanWindowMC::open();
}

void WindowConfigMC::enable() {
  // Cleared first, so that enabling twice does not leave two listeners on a switch, which would
  // undo its own press.
  buttons_.disableAll();
  buttons_.onRelease(control<MobileButtonMC>("btnContinuar_mc"), [this] { closeWith(RESULT_CONTINUAR); });
  buttons_.onRelease(control<MobileButtonMC>("btnInstrucciones_mc"), [this] { closeWith(RESULT_INSTRUCCIONES); });
  buttons_.onRelease(control<MobileButtonMC>("btnSalir_mc"), [this] { closeWith(RESULT_SALIR); });
  buttons_.onRelease(control<MobileButtonMC>("btnMusica_mc"), [this] { toggleMusica(); });
  buttons_.onRelease(control<MobileButtonMC>("btnSonido_mc"), [this] { toggleSonido(); });
}

void WindowConfigMC::disable() { buttons_.disableAll(); }

void WindowConfigMC::closeWith(const char* result) {
  // Set before close(), which reaches closed() before returning when animation is off.
  windowResult = result;
  close();
}

void WindowConfigMC::toggleMusica() {
  SoundManager::setMusica(!SoundManager::musica());
  refreshOffMarks();
}

void WindowConfigMC::toggleSonido() {
  SoundManager::setSonido(!SoundManager::sonido());
  refreshOffMarks();
}

void WindowConfigMC::refreshOffMarks() {
  // The host passes the news on, so the header's marks change together with these.
  if (auto shownBy = host()) shownBy->soundSwitchesChanged();
  if (auto b = control<MobileButtonMC>("btnMusica_mc")) b->showOffMark(!SoundManager::musica());
  if (auto b = control<MobileButtonMC>("btnSonido_mc")) b->showOffMark(!SoundManager::sonido());
}
