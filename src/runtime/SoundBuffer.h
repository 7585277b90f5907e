#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct Mix_Chunk;

namespace rt {

// What one sound plays from, shared by every sound made from the same encoded bytes: its decoded
// samples in the audio device's format or, for a long Ogg Vorbis sound (a music loop), its encoded
// bytes, which the mixer's one stream decodes as it plays.
class SoundBuffer {
 public:
  using EncodedBytes = std::shared_ptr<const std::vector<std::uint8_t>>;
  // Ogg Vorbis sounds longer than this play as the stream: decoded whole, a minute of them would
  // hold 10 MB.
  static constexpr double kStreamedFromMs = 10000;

  // What plays `bytes`: a stream over them (kept) for a long Ogg Vorbis sound, otherwise their
  // decoded samples. Null as for decode(). Safe on a worker thread, as decode() is.
  static std::shared_ptr<const SoundBuffer> forPlaying(const EncodedBytes& bytes);
  // Decodes Ogg Vorbis or WAV bytes, whatever their length. Null, with a line on the debug output,
  // when the bytes do not decode or there is no audio at all. Safe on a worker thread while the
  // output stays open: it touches no channel and never holds up the mixer.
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
  // In frames of the device's rate.
  std::uint64_t frameCount() const { return frames_; }
  // Whether it plays as the stream, from encoded(); it has no chunk then.
  bool streamed() const { return streamed_ != nullptr; }
  const std::vector<std::uint8_t>& encoded() const { return *streamed_; }
  // The whole decoded sound, for the mixer.
  Mix_Chunk* chunk() const { return chunk_; }
  const std::uint8_t* bytes() const;
  std::size_t byteCount() const;

 private:
  // A chunk that owns its samples, or one that plays `samples`, which it keeps.
  SoundBuffer(Mix_Chunk* chunk, std::vector<std::uint8_t> samples);
  SoundBuffer(EncodedBytes streamed, std::uint64_t frames);
  Mix_Chunk* chunk_ = nullptr;
  std::vector<std::uint8_t> samples_;
  EncodedBytes streamed_;
  std::uint64_t frames_ = 0;
};

}  // namespace rt
