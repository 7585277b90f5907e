#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "runtime/AudioDevice.h"

namespace rt {

class Clock;
class SoundBuffer;

// One playing sound, made by Sound::play. Its position and its end come from the loop's clock
// (the mixer tells no position for chunks), so they are the same with a real output, the silent
// one, and under the manual clock of a test. A channel plays until it ends, stop() is called, or its
// last handle is released.
class SoundChannel : public std::enable_shared_from_this<SoundChannel> {
  struct Private {};

 public:
  SoundChannel(Private, std::shared_ptr<const SoundBuffer> buffer, const Clock& clock, double volume, bool repeat);
  ~SoundChannel();
  SoundChannel(const SoundChannel&) = delete;
  SoundChannel& operator=(const SoundChannel&) = delete;

  // Milliseconds into the sound; a repeating channel wraps to 0 at each end. Frozen once stopped.
  double positionMs() const;
  bool isPlaying() const { return playing_; }
  double volume() const { return volume_; }
  // 0 to 1, heard at once.
  void setVolume(double volume);
  // Silences the channel; its end handler will not run.
  void stop();
  // Runs on the loop when a sound that does not repeat reaches its end.
  void onEnd(std::function<void()> handler) { onEnd_ = std::move(handler); }

 private:
  friend class Sound;
  // Null, with a debug line, when there is no loop to time it by.
  static std::shared_ptr<SoundChannel> start(std::shared_ptr<const SoundBuffer> buffer, double startMs,
                                             double volume, bool repeat);
  void startMixer(std::uint64_t startFrame);
  void scheduleEnd();
  void finish();
  void releaseMixer();
  double elapsedMs() const;

  std::shared_ptr<const SoundBuffer> buffer_;
  const Clock& clock_;
  double volume_;
  bool repeat_;
  bool playing_ = true;
  double startedAtMs_ = 0;
  double offsetMs_ = 0;
  double frozenPositionMs_ = 0;
  // A chunk over part of the sound (or over `rotated_`) when starting past its beginning.
  Mix_Chunk* partial_ = nullptr;
  std::vector<std::uint8_t> rotated_;
  MixerSlot slot_;
  std::function<void()> onEnd_;
};

}  // namespace rt
