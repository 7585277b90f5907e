#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct Mix_Chunk;

namespace rt {

// Decoded samples of one sound in the audio device's format, shared by every sound made from the
// same encoded bytes.
class SoundBuffer {
 public:
  // Decodes Ogg Vorbis or WAV bytes. Null, with a line on the debug output, when the bytes do not
  // decode or there is no audio at all. Safe on a worker thread while the output stays open: it
  // touches no channel and never holds up the mixer.
  static std::shared_ptr<const SoundBuffer> decode(const std::uint8_t* data, std::size_t size);
  // Call on the loop thread before any worker decodes: SDL picks its sample converters on first
  // use without a lock, so two workers starting together could find none and fail.
  static void prepareDecoding();
  // How many decodes the calling thread has run (tests watch the loop's).
  static std::uint64_t decodesOnThisThread();
  // The decoded samples all buffers hold now, in bytes (benchmarks show where memory goes).
  static std::uint64_t bytesHeld();

  ~SoundBuffer();
  SoundBuffer(const SoundBuffer&) = delete;
  SoundBuffer& operator=(const SoundBuffer&) = delete;

  double durationMs() const;
  std::uint64_t frameCount() const;
  // The whole sound, for the mixer.
  Mix_Chunk* chunk() const { return chunk_; }
  const std::uint8_t* bytes() const;
  std::size_t byteCount() const;

 private:
  // A chunk that owns its samples, or one that plays `samples`, which it keeps.
  SoundBuffer(Mix_Chunk* chunk, std::vector<std::uint8_t> samples);
  Mix_Chunk* chunk_;
  std::vector<std::uint8_t> samples_;
};

}  // namespace rt
