#include "managers/SoundManager.h"

#include "runtime/AudioDevice.h"
#include "runtime/EventDispatcher.h"
#include "runtime/Foreground.h"

namespace {
rt::Connections foregroundListeners;
}  // namespace

void SoundManager::init() {
  // Opening the output takes a moment: better now, behind the loading screen, than at the first sound.
  rt::AudioDevice::instance();
  if (!foregroundListeners.empty()) return;
  auto& foreground = rt::Foreground::events();
  foregroundListeners
      .add(foreground, rt::Foreground::DEACTIVATE, [](rt::Event&) {
        if (currentLoop_) currentLoop_->pause();
      })
      .add(foreground, rt::Foreground::ACTIVATE, [](rt::Event&) {
        if (currentLoop_) currentLoop_->play();
      });
}

void SoundManager::stopLoop() {
  if (currentLoop_) currentLoop_->stop();
  currentLoop_.reset();
}

void SoundManager::playLoop(const std::string& name, const std::string& package) {
  if (name.empty()) {
    stopLoop();
    return;
  }
  if (currentLoop_ && currentLoop_->soundId() == name) return;
  stopLoop();
  currentLoop_ = std::make_shared<DataSound>(name, package, true);
  currentLoop_->setVolume(volMusica_);
  // A screen set up while the game is in the background starts its music on the way back.
  if (rt::Foreground::active()) currentLoop_->play();
}

void SoundManager::playSoundEffect(const std::string& name, const std::string& package, double factor) {
  auto effect = std::make_shared<DataSound>(name, package, false);
  effect->setVolume(volSonido_ * factor);
  effect->play();
  effects_.push_back(std::move(effect));
  if (effects_.size() > MAX_EFFECTS) {
    effects_.front()->stop();
    effects_.pop_front();
  }
}

void SoundManager::setMusica(bool on) {
  musica_ = on;
  setVolMusica(on ? 1 : 0);
}

void SoundManager::setSonido(bool on) {
  sonido_ = on;
  setVolSonido(on ? 1 : 0);
}

void SoundManager::setVolMusica(double volume) {
  volMusica_ = volume;
  if (currentLoop_) currentLoop_->setVolume(volume);
}

void SoundManager::reset() {
  stopLoop();
  for (auto& effect : effects_) effect->stop();
  effects_.clear();
  musica_ = sonido_ = true;
  volMusica_ = volSonido_ = 1;
  foregroundListeners.clear();
}
