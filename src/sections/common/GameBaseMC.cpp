/*
 * Keeps a game's status, points and lives, and ties its handlers to the status: starting and
 * resuming attach them, pausing and ending detach them. Every store of points or lives goes out as
 * a GameEvent. The static helpers step clips by hand and stop whatever is nested in them.
 */
#include "sections/common/GameBaseMC.h"

#include "events/GameEvent.h"
#include "runtime/Debug.h"
#include "runtime/Loop.h"

// A game dropped while it runs must not leave its handler on the loop.
GameBaseMC::~GameBaseMC() { detachTick(); }

void GameBaseMC::init() { gameStatus = STATUS_INITIALIZED; }

void GameBaseMC::startGame() {
  gameStatus = STATUS_PLAYING;
  addGameListeners();
}

void GameBaseMC::pauseGame() {
  // An ending can be paused too, so the status is remembered and resumeGame goes back to whichever
  // of the two it was.
  if (gameStatus != STATUS_PLAYING && gameStatus != STATUS_ENDING) return;
  prevPauseStatus = gameStatus;
  gameStatus = STATUS_PAUSED;
  removeGameListeners();
}

void GameBaseMC::resumeGame() {
  if (gameStatus != STATUS_PAUSED) return;
  gameStatus = prevPauseStatus;
  addGameListeners();
}

void GameBaseMC::endGame() {
  gameStatus = STATUS_ENDED;
  removeGameListeners();
}

void GameBaseMC::extraLife() {
  setVidas(vidas_ + 1);
  // resumeGame only acts on a paused game and restores prevPauseStatus, so both are set here to
  // make an ended game play on.
  prevPauseStatus = STATUS_PLAYING;
  gameStatus = STATUS_PAUSED;
}

void GameBaseMC::setPuntos(double value) {
  puntos_ = value;
  send(GameEvent::ON_PUNTOS_CHANGED);
}

void GameBaseMC::setVidas(std::uint32_t value) {
  vidas_ = value;
  rt::debugOutput("vidas: " + std::to_string(vidas_));
  send(GameEvent::ON_VIDAS_CHANGED);
}

void GameBaseMC::loseVida() {
  if (vidas_ > 0) setVidas(vidas_ - 1);
}

void GameBaseMC::onGameEnding() {
  rt::debugOutput("game ending");
  gameStatus = STATUS_ENDING;
}

void GameBaseMC::onGameEnded() {
  rt::debugOutput("game ended");
  gameStatus = STATUS_ENDED;
  removeGameListeners();
  send(GameEvent::ON_GAME_ENDED);
}

void GameBaseMC::send(const char* type) {
  GameEvent event(type);
  dispatchEvent(event);
}

void GameBaseMC::attachTick(std::function<void()> onTick) {
  tickListener_ = rt::Loop::current().connectTick(std::move(onTick));
}

void GameBaseMC::detachTick() {
  tickListener_.reset();
}

void GameBaseMC::stopAll(rt::DisplayObject& object) {
  auto* container = object.asContainer();
  if (!container) return;
  if (auto* clip = dynamic_cast<rt::MovieClip*>(container)) clip->stop();
  for (const auto& child : container->children()) stopAll(*child);
}

void GameBaseMC::showFrame(rt::MovieClip& clip, int frame) {
  clip.gotoAndStop(frame);
  // Stopping comes after the jump so that it also reaches the children of the new frame.
  stopAll(clip);
}

rt::Rect GameBaseMC::reachOf(rt::MovieClip& clip) {
  const int shown = clip.currentFrame();
  rt::Rect all;
  for (int f = 1; f <= clip.totalFrames(); ++f) {
    showFrame(clip, f);
    all = all.united(clip.localBounds());
  }
  showFrame(clip, shown);
  return all;
}
