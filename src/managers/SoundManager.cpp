/*
 * Keeps one looping track and a short queue of effects in the service state, and steers their
 * playback and volume. playLoop replaces the track by way of stopLoop, while playSoundEffect
 * starts a sound and queues it. The handlers registered by init look the state up when an event
 * arrives, so they act on whichever track is current then.
 */
#include "managers/SoundManager.h"

#include "runtime/AudioDevice.h"
#include "runtime/EventDispatcher.h"
#include "runtime/Foreground.h"

SoundManager::State::~State() {
  if (currentLoop) currentLoop->stop();
  for (auto& effect : effects) effect->stop();
}

void SoundManager::init() {
  // Opening the output takes a moment: better now, behind the loading screen, than at the first sound.
  rt::AudioDevice::instance();
  // A second connection would run the handlers twice per event. reset empties the connections, so
  // init has to run again after it.
  if (!state().foreground.empty()) return;
  auto& foreground = rt::Foreground::events();
  state().foreground
      .add(foreground, rt::Foreground::DEACTIVATE, [](rt::Event&) {
        if (state().currentLoop) state().currentLoop->pause();
      })
      .add(foreground, rt::Foreground::ACTIVATE, [](rt::Event&) {
        if (state().currentLoop) state().currentLoop->play();
      });
}

void SoundManager::stopLoop() {
  if (state().currentLoop) state().currentLoop->stop();
  state().currentLoop.reset();
}

void SoundManager::playLoop(const std::string& name, const std::string& package) {
  if (name.empty()) {
    stopLoop();
    return;
  }
  // Only the name is compared: the same name from another package keeps the present track.
  if (state().currentLoop && state().currentLoop->soundId() == name) return;
  stopLoop();
  state().currentLoop = std::make_shared<DataSound>(name, package, true);
  state().currentLoop->setVolume(state().volMusica);
  // A screen set up while the game is in the background starts its music on the way back.
  if (rt::Foreground::active()) state().currentLoop->play();
}

void SoundManager::playSoundEffect(const std::string& name, const std::string& package, double factor) {
  auto effect = std::make_shared<DataSound>(name, package, false);
  // With volSonido 0.5 and factor 0.5 the effect gets 0.25; at volSonido 0 it is still started and
  // queued, at volume 0.
  effect->setVolume(state().volSonido * factor);
  effect->play();
  state().effects.push_back(std::move(effect));
  // The eleventh effect pushes out the oldest, which is stopped even if it is still sounding.
  if (state().effects.size() > MAX_EFFECTS) {
    state().effects.front()->stop();
    state().effects.pop_front();
  }
}

void SoundManager::setMusica(bool on) {
  state().musica = on;
  setVolMusica(on ? 1 : 0);
}

void SoundManager::setSonido(bool on) {
  state().sonido = on;
  setVolSonido(on ? 1 : 0);
}

void SoundManager::setVolMusica(double volume) {
  state().volMusica = volume;
  if (state().currentLoop) state().currentLoop->setVolume(volume);
}

void SoundManager::reset() {
  // After the swap the old state dies with this local, and its destructor stops the sounds. Plain
  // assignment would replace the members without running that destructor.
  State fresh;
  std::swap(state(), fresh);
}
