#include "data/DataSound.h"

#include <algorithm>

#include "managers/AssetManager.h"
#include "runtime/Sound.h"

DataSound::DataSound(std::string soundId, std::string swfFile, bool loop)
    : soundId_(std::move(soundId)),
      swfFile_(std::move(swfFile)),
      loop_(loop),
      sound_(AssetManager::getSound(soundId_, swfFile_)) {}

DataSound::~DataSound() {
  if (channel_) channel_->stop();
}

void DataSound::setVolume(double volume) {
  volume_ = std::clamp(volume, 0.0, 1.0);
  if (channel_) channel_->setVolume(volume_);
}

void DataSound::play() {
  // A second channel would be a second copy nobody could stop.
  if (!sound_ || channel_) return;
  // A looping sound repeats from its beginning; the channel does it without a gap.
  channel_ = sound_->play(resumeMs_, volume_, loop_);
  if (channel_) channel_->onEnd([this] { ended(); });
}

void DataSound::ended() {
  channel_.reset();
  sound_.reset();
}

void DataSound::pause() {
  if (!channel_) return;
  resumeMs_ = channel_->positionMs();
  channel_->stop();
  channel_.reset();
}

void DataSound::stop() {
  if (!channel_) return;
  channel_->stop();
  channel_.reset();
  sound_.reset();
}

double DataSound::positionMs() const { return channel_ ? channel_->positionMs() : resumeMs_; }
