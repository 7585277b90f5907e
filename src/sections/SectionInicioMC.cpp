/*
 * Runs the start screen: open() plays the title sign's entrance, and the buttons on it lead to the
 * map or switch music and sound. The sound settings live in SoundManager; this screen keeps no
 * copy and redraws both off marks from there at init() and after each switch.
 */
#include "sections/SectionInicioMC.h"

#include "kit/buttons/MobileButtonMC.h"
#include "managers/AssetManager.h"
#include "managers/SoundManager.h"
#include "managers/TrackManager.h"
#include "shell/Globals.h"

namespace {
constexpr double kSwitchesAboveBottom = 96;
constexpr double kMusicFromLeft = 67;
constexpr double kSoundFromLeft = 153;
}  // namespace

void SectionInicioMC::onConstructed() {
  OrvanSectionMC::onConstructed();
  if (auto sign = child<rt::MovieClip>("cartel_mc")) {
    sign->gotoAndStop(1);
    // The sign owns the frame script, so a strong pointer inside it would make the sign keep
    // itself alive.
    std::weak_ptr<rt::MovieClip> weak = sign;
    sign->addFrameScript(SIGN_REST_FRAME, [weak] {
      if (auto s = weak.lock()) s->stop();
    });
    if (auto board = sign->child<rt::Container>("madera_mc")) {
      // The board and its children ignore presses, which leaves them to the play button on the
      // same sign.
      board->setMouseEnabled(false);
      board->setMouseChildren(false);
    }
  }
}

void SectionInicioMC::init() {
  OrvanSectionMC::init();
  headerConfig->showHeader = false;
  placeEdges();
  refreshOffMarks();
  TrackManager::trackEvent("SectionInicio", "init");
  SoundManager::playLoop("loop_mundo.mp3", AssetManager::APP_ASSETS);
}

void SectionInicioMC::placeEdges() {
  // Both switches share one height: a bottom edge at 768 puts them at y 672.
  const double y = Globals::bottomEdge() - kSwitchesAboveBottom;
  if (auto b = child<MobileButtonMC>("btnMusica_mc")) b->setPosition(Globals::leftEdge() + kMusicFromLeft, y);
  if (auto b = child<MobileButtonMC>("btnSonido_mc")) b->setPosition(Globals::leftEdge() + kSoundFromLeft, y);
}

void SectionInicioMC::refreshOffMarks() {
  if (auto b = child<MobileButtonMC>("btnMusica_mc")) b->showOffMark(!SoundManager::musica());
  if (auto b = child<MobileButtonMC>("btnSonido_mc")) b->showOffMark(!SoundManager::sonido());
}

void SectionInicioMC::open() {
  OrvanSectionMC::open();
  // Going back to frame 1 replays the entrance on each opening; the script on frame 32 then stops
  // it.
  if (auto sign = child<rt::MovieClip>("cartel_mc")) sign->gotoAndPlay(1);
}

void SectionInicioMC::enable() {
  buttons_.disableAll();
  auto sign = child<rt::Container>("cartel_mc");
  // The play button is a child of the sign, so a layout without the sign passes a null button
  // here.
  buttons_.onRelease(sign ? sign->child<MobileButtonMC>("btnJugar_mc") : nullptr, [this] { play(); });
  buttons_.onRelease(child<MobileButtonMC>("btnMusica_mc"), [this] { toggleMusica(); });
  buttons_.onRelease(child<MobileButtonMC>("btnSonido_mc"), [this] { toggleSonido(); });
}

void SectionInicioMC::disable() { buttons_.disableAll(); }

void SectionInicioMC::play() { Globals::openSection("mundo"); }

void SectionInicioMC::toggleMusica() {
  SoundManager::setMusica(!SoundManager::musica());
  refreshOffMarks();
}

void SectionInicioMC::toggleSonido() {
  SoundManager::setSonido(!SoundManager::sonido());
  refreshOffMarks();
}
