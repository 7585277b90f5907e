#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

struct Mix_Chunk;

namespace rt {

// Decoded samples of one sound in the audio device's format, shared by every sound made from the
// same encoded bytes.
class SoundBuffer {
 public:
  // Decodes Ogg Vorbis or WAV bytes. Null, with a line on the debug output, when the bytes do not
  // decode or there is no audio at all.
  static std::shared_ptr<const SoundBuffer> decode(const std::uint8_t* data, std::size_t size);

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
  explicit SoundBuffer(Mix_Chunk* chunk) : chunk_(chunk) {}
  Mix_Chunk* chunk_;
};

}  // namespace rt
