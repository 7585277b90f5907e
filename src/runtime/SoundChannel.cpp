/*
 * Plays one sound in a mixer slot while taking its position and end from the loop's clock. start()
 * fixes the offset and start time, hands the samples or the stream to the device and, unless the
 * sound repeats, sets a timer that leads to finish(). finish() and stop() both freeze the position
 * and then give the slot back through releaseMixer(), which the destructor runs too.
 */
#include "runtime/SoundChannel.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "runtime/Debug.h"
#include "runtime/Loop.h"
#include "runtime/SoundBuffer.h"

namespace rt {

SoundChannel::SoundChannel(Private, std::shared_ptr<const SoundBuffer> buffer, const Clock& clock, double volume,
                           bool repeat)
    : buffer_(std::move(buffer)), clock_(clock), volume_(std::clamp(volume, 0.0, 1.0)), repeat_(repeat) {}

SoundChannel::~SoundChannel() { releaseMixer(); }

std::shared_ptr<SoundChannel> SoundChannel::start(std::shared_ptr<const SoundBuffer> buffer, double startMs,
                                                  double volume, bool repeat) {
  if (!Loop::exists()) {
    debugOutput("Sound not played: no loop to time it");
    return nullptr;
  }
  auto channel = std::make_shared<SoundChannel>(Private{}, std::move(buffer), Loop::current().clock(), volume, repeat);
  std::uint64_t startFrame = std::min(AudioDevice::msToFrames(startMs), channel->buffer_->frameCount());
  // A repeating sound started at or past its end begins again at frame 0; one that does not repeat
  // keeps the end frame, plays nothing and is ended by its timer.
  if (repeat && startFrame == channel->buffer_->frameCount()) startFrame = 0;
  channel->offsetMs_ = AudioDevice::framesToMs(startFrame);
  channel->startedAtMs_ = channel->clock_.nowMs();
  channel->startMixer(startFrame);
  if (!repeat) channel->scheduleEnd();
  return channel;
}

void SoundChannel::startMixer(std::uint64_t startFrame) {
  AudioDevice& device = AudioDevice::instance();
  if (buffer_->streamed()) {
    slot_ = device.startStream(buffer_->encoded(), AudioDevice::framesToMs(startFrame), repeat_, volume_);
    return;
  }
  Mix_Chunk* whole = buffer_->chunk();
  if (startFrame == 0) {
    slot_ = device.start(whole, repeat_, volume_);
    return;
  }
  const std::size_t offset = startFrame * AudioDevice::kBytesPerFrame;
  const std::size_t rest = buffer_->byteCount() - offset;
  if (repeat_) {
    // The sound from the offset on, then its beginning: looping this is looping the sound from
    // the offset, without a gap at the seam.
    rotated_.resize(buffer_->byteCount());
    // With 10 frames and a start at frame 4, the copy holds frames 4 to 9, then 0 to 3.
    std::memcpy(rotated_.data(), buffer_->bytes() + offset, rest);
    std::memcpy(rotated_.data() + rest, buffer_->bytes(), offset);
    // The chunk points into rotated_ without copying, so the vector must stay untouched until the
    // chunk is freed.
    partial_ = Mix_QuickLoad_RAW(rotated_.data(), static_cast<Uint32>(rotated_.size()));
  } else if (rest > 0) {
    partial_ = Mix_QuickLoad_RAW(const_cast<Uint8*>(buffer_->bytes() + offset), static_cast<Uint32>(rest));
  }
  if (partial_) slot_ = device.start(partial_, repeat_, volume_);
}

void SoundChannel::scheduleEnd() {
  const double remainingMs = buffer_->durationMs() - offsetMs_;
  // The timer holds no strong reference: a channel nobody holds is gone and has nothing to report.
  std::weak_ptr<SoundChannel> weak = weak_from_this();
  Loop::current().timers().after(remainingMs, [weak] {
    if (auto channel = weak.lock()) channel->finish();
  });
}

void SoundChannel::finish() {
  // stop() does not cancel the timer, which may still fire afterwards and must then do nothing.
  if (!playing_) return;
  frozenPositionMs_ = buffer_->durationMs();
  playing_ = false;
  releaseMixer();
  if (auto handler = std::exchange(onEnd_, nullptr)) handler();
}

void SoundChannel::stop() {
  if (!playing_) return;
  // Read before playing_ is cleared, since positionMs() then returns the frozen value itself.
  frozenPositionMs_ = positionMs();
  playing_ = false;
  onEnd_ = nullptr;
  releaseMixer();
}

void SoundChannel::releaseMixer() {
  // The mixer has to let go of the slot before the chunk and samples it reads are freed.
  AudioDevice::instance().halt(slot_);
  slot_ = {};
  if (partial_) Mix_FreeChunk(partial_);  // frees the chunk only, never the samples it points into
  partial_ = nullptr;
  rotated_ = {};
}

double SoundChannel::elapsedMs() const { return std::max(0.0, clock_.nowMs() - startedAtMs_); }

double SoundChannel::positionMs() const {
  if (!playing_) return frozenPositionMs_;
  const double duration = buffer_->durationMs();
  const double position = offsetMs_ + elapsedMs();
  if (!repeat_) return std::min(position, duration);
  // In a 2000 ms sound started at 500, 4000 ms of play give 4500, which wraps to 500. An empty
  // sound would make fmod return NaN, hence the 0.
  return duration > 0 ? std::fmod(position, duration) : 0;
}

void SoundChannel::setVolume(double volume) {
  volume_ = std::clamp(volume, 0.0, 1.0);
  AudioDevice::instance().setVolume(slot_, volume_);
}

}  // namespace rt
