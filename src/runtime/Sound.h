#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/SoundChannel.h"

namespace rt {

class SoundBuffer;

// A sound that can be played any number of times, each play on its own channel. Sounds made
// from the same encoded bytes share one buffer (see SoundBuffer::forPlaying: a long one streams
// from its encoded bytes, and only one stream sounds at a time).
class Sound {
 public:
  using EncodedBytes = std::vector<std::uint8_t>;

  // A new sound of Ogg Vorbis or WAV bytes, decoded on first use of those bytes unless they were
  // handed over decoded. Null when they do not decode.
  static std::shared_ptr<Sound> fromBytes(const std::shared_ptr<const EncodedBytes>& bytes);
  // Hands over the bytes' decoded samples (null: they do not decode), so that fromBytes need not
  // decode them. Samples the bytes already play from stay.
  static void keepDecoded(const std::shared_ptr<const EncodedBytes>& bytes, std::shared_ptr<const SoundBuffer> buffer);

  explicit Sound(std::shared_ptr<const SoundBuffer> buffer) : buffer_(std::move(buffer)) {}

  double lengthMs() const;
  // Starts at `startMs` into the sound (clamped to its length); `repeat` loops it from the
  // beginning at each end. Null when there is no loop to time it by.
  std::shared_ptr<SoundChannel> play(double startMs = 0, double volume = 1, bool repeat = false) const;

 private:
  std::shared_ptr<const SoundBuffer> buffer_;
};

}  // namespace rt
