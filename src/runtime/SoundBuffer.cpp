/*
 * Makes playable sound out of encoded bytes in one of two forms: samples fully decoded into an
 * SDL_mixer chunk, or the encoded bytes kept for streaming along with their length. forPlaying()
 * picks the form by how long an Ogg stream plays, and hands the rest to decode(). There Ogg goes
 * through vorbisfile and a conversion to the device's format, while WAV is left to SDL_mixer.
 * Failures are written to the debug output and give null, except that an audio device that is not
 * ready gives null silently.
 */
#include "runtime/SoundBuffer.h"

#include <SDL.h>
#include <SDL_mixer.h>
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <optional>
#include <string>

#include "runtime/AudioDevice.h"
#include "runtime/Debug.h"

namespace rt {

namespace {

// Counted per thread, so a thread sees just the decoding it did itself. The byte total below is
// shared by all threads and therefore atomic.
thread_local std::uint64_t decodesHere = 0;
std::atomic<std::uint64_t> samplesHeld{0};

struct Samples {
  std::vector<std::uint8_t> bytes;  // 16-bit, the machine's byte order
  int channels = 0;
  int rate = 0;
};

// An Ogg Vorbis stream over bytes in memory, read through SDL's memory stream.
class VorbisStream {
 public:
  // The bytes are read where they lie, not copied, so they must outlive the stream.
  VorbisStream(const std::uint8_t* data, std::size_t size) : rw_(SDL_RWFromConstMem(data, static_cast<int>(size))) {
    ov_callbacks callbacks{};
    callbacks.read_func = [](void* into, std::size_t itemSize, std::size_t count, void* rw) {
      return SDL_RWread(static_cast<SDL_RWops*>(rw), into, itemSize, count);
    };
    callbacks.seek_func = [](void* rw, ogg_int64_t offset, int whence) {
      // SDL returns the new position, while vorbisfile expects 0 for success and -1 for failure.
      return SDL_RWseek(static_cast<SDL_RWops*>(rw), offset, whence) < 0 ? -1 : 0;
    };
    callbacks.tell_func = [](void* rw) { return static_cast<long>(SDL_RWtell(static_cast<SDL_RWops*>(rw))); };
    open_ = rw_ && ov_open_callbacks(rw_, &file_, nullptr, 0, callbacks) == 0;
  }
  ~VorbisStream() {
    // The Vorbis state goes before the memory stream it reads from. No close callback is given, so
    // closing that stream is left to this class. A failed open has nothing to clear.
    if (open_) ov_clear(&file_);
    if (rw_) SDL_RWclose(rw_);
  }
  VorbisStream(const VorbisStream&) = delete;
  VorbisStream& operator=(const VorbisStream&) = delete;

  bool open() const { return open_; }
  OggVorbis_File* file() { return &file_; }

 private:
  SDL_RWops* rw_;
  OggVorbis_File file_{};
  bool open_ = false;
};

// How long an Ogg Vorbis stream plays, in frames of the device's rate, from its headers and last
// page; 0 when it does not tell.
std::uint64_t deviceFramesOf(VorbisStream& stream) {
  const vorbis_info* info = ov_info(stream.file(), -1);
  const ogg_int64_t frames = ov_pcm_total(stream.file(), -1);
  if (!info || info->rate <= 0 || frames <= 0) return 0;
  // Multiplied before dividing, to lose no more than a fraction of a frame. A stream at half the
  // device's rate counts twice its own frames.
  return static_cast<std::uint64_t>(frames) * AudioDevice::kFrequency / static_cast<std::uint64_t>(info->rate);
}

// SDL_mixer decodes Ogg with the audio device locked for the whole file, which would stall the
// mixer (and every thread starting a sound) for as long; decoding here locks nothing.
std::optional<Samples> decodeVorbis(VorbisStream& stream, std::string& error) {
  OggVorbis_File* file = stream.file();
  const vorbis_info* info = ov_info(file, -1);
  Samples out{{}, info->channels, static_cast<int>(info->rate)};
  const ogg_int64_t frames = ov_pcm_total(file, -1);
  constexpr int kStep = 16 * 1024;
  // Room for the last read's whole step too: growing past the exact size would double the buffer.
  if (frames > 0) out.bytes.reserve(static_cast<std::size_t>(frames) * out.channels * 2 + kStep);
  const int bigEndian = SDL_BYTEORDER == SDL_BIG_ENDIAN ? 1 : 0;
  for (;;) {
    // Each round adds a whole step, lets ov_read() fill part of it and cuts the rest off: a read
    // of 4096 bytes leaves the size at `at` + 4096. At the end or on an error the whole step is
    // taken back.
    const std::size_t at = out.bytes.size();
    out.bytes.resize(at + kStep);
    int section = 0;
    const long got = ov_read(file, reinterpret_cast<char*>(out.bytes.data() + at), kStep, bigEndian, 2, 1, &section);
    out.bytes.resize(at + static_cast<std::size_t>(std::max(got, 0L)));
    if (got == 0) break;
    if (got < 0) {
      error = "damaged Ogg Vorbis data";
      return std::nullopt;
    }
    // Ogg streams can be chained, each section with its own format. The samples end up in one
    // buffer with a single rate and channel count, so a change is refused.
    const vorbis_info* now = ov_info(file, section);
    if (now->channels != out.channels || now->rate != out.rate) {
      error = "an Ogg Vorbis stream that changes format";
      return std::nullopt;
    }
  }
  if (out.bytes.empty()) {
    error = "no samples";
    return std::nullopt;
  }
  out.bytes.shrink_to_fit();
  return out;
}

// Into the device's format, in place.
bool convertForDevice(Samples& samples, std::string& error) {
  SDL_AudioCVT cvt;
  const int built = SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(samples.channels), samples.rate,
                                      AUDIO_S16SYS, AudioDevice::kChannels, AudioDevice::kFrequency);
  if (built < 0) {
    error = SDL_GetError();
    return false;
  }
  // Zero means the samples already have the device's format.
  if (built == 0) return true;
  const std::size_t frameBytes = static_cast<std::size_t>(samples.channels) * 2;
  // Drops an incomplete last frame: with two channels a frame is 4 bytes, so 4003 bytes become
  // 4000.
  cvt.len = static_cast<int>(samples.bytes.size() / frameBytes * frameBytes);
  // SDL converts within this buffer and may need more room on the way than the result takes. The
  // pointer is fetched after the resize, which can move the samples.
  samples.bytes.resize(static_cast<std::size_t>(cvt.len) * cvt.len_mult);
  cvt.buf = samples.bytes.data();
  if (SDL_ConvertAudio(&cvt) != 0) {
    error = SDL_GetError();
    return false;
  }
  samples.bytes.resize(static_cast<std::size_t>(cvt.len_cvt));
  samples.bytes.shrink_to_fit();
  return true;
}

bool isOgg(const std::uint8_t* data, std::size_t size) { return size >= 4 && std::memcmp(data, "OggS", 4) == 0; }

bool isWav(const std::uint8_t* data, std::size_t size) {
  // RIFF is a container for several kinds of data; the kind stands at byte 8, after the four bytes
  // of the size.
  return size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WAVE", 4) == 0;
}

std::shared_ptr<const SoundBuffer> fail(const std::string& why) {
  debugOutput("Sound not decoded: " + why);
  return nullptr;
}

}  // namespace

// Builds a conversion and drops it, so that what SDL sets up on a first call is done ahead of real
// decoding. The source has half the device's rate, so the conversion includes resampling.
void SoundBuffer::prepareDecoding() {
  SDL_AudioCVT cvt;
  SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, AudioDevice::kFrequency / 2, AUDIO_S16SYS, AudioDevice::kChannels,
                    AudioDevice::kFrequency);
}

std::shared_ptr<const SoundBuffer> SoundBuffer::forPlaying(const EncodedBytes& bytes) {
  // decode() settles both cases: null at once without a device, a debug line when there are no
  // bytes.
  if (!AudioDevice::instance().ready() || !bytes) return decode(nullptr, 0);
  if (isOgg(bytes->data(), bytes->size())) {
    VorbisStream stream(bytes->data(), bytes->size());
    // This stream is opened just to learn the length. One that does not open, or does not tell,
    // counts as 0 and goes on to decode(), which reports what is wrong.
    const std::uint64_t frames = stream.open() ? deviceFramesOf(stream) : 0;
    if (AudioDevice::framesToMs(frames) > kStreamedFromMs) {
      return std::shared_ptr<const SoundBuffer>(new SoundBuffer(bytes, frames));
    }
  }
  return decode(bytes->data(), bytes->size());
}

std::shared_ptr<const SoundBuffer> SoundBuffer::decode(const std::uint8_t* data, std::size_t size) {
  if (!AudioDevice::instance().ready()) return nullptr;
  // Counts attempts, including those that fail below.
  ++decodesHere;
  if (!data || size == 0) return fail("no bytes");
  if (isOgg(data, size)) {
    VorbisStream stream(data, size);
    if (!stream.open()) return fail("not an Ogg Vorbis stream");
    std::string error;
    auto samples = decodeVorbis(stream, error);
    if (!samples || !convertForDevice(*samples, error)) return fail(error);
    // The chunk points into the vector's memory instead of copying it. Moving the vector into the
    // buffer keeps that memory in place, and the buffer must hold it as long as the chunk.
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(samples->bytes.data(), static_cast<Uint32>(samples->bytes.size()));
    if (!chunk) return fail(Mix_GetError());
    return std::shared_ptr<const SoundBuffer>(new SoundBuffer(chunk, std::move(samples->bytes)));
  }
  // Only WAV: SDL_mixer reads and converts it with nothing locked (other formats it would decode
  // as Ogg is, with the device locked).
  if (!isWav(data, size)) return fail("neither Ogg Vorbis nor WAV");
  // The last argument has SDL_mixer close the memory stream. The chunk owns its converted samples
  // here, so no vector goes with it.
  Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(data, static_cast<int>(size)), 1);
  if (!chunk) return fail(Mix_GetError());
  return std::shared_ptr<const SoundBuffer>(new SoundBuffer(chunk, {}));
}

std::uint64_t SoundBuffer::decodesOnThisThread() { return decodesHere; }

SoundBuffer::SoundBuffer(Mix_Chunk* chunk, std::vector<std::uint8_t> samples)
    : chunk_(chunk), samples_(std::move(samples)), frames_(chunk->alen / AudioDevice::kBytesPerFrame) {
  samplesHeld += chunk_->alen;
}

// Shares ownership of the encoded bytes and adds nothing to the held total, which counts decoded
// samples.
SoundBuffer::SoundBuffer(EncodedBytes streamed, std::uint64_t frames) : streamed_(std::move(streamed)), frames_(frames) {}

SoundBuffer::~SoundBuffer() {
  if (!chunk_) return;
  // Taken off while the chunk can still be read. The vector some chunks point into is destroyed
  // after this body, so playback has been halted by then.
  samplesHeld -= chunk_->alen;
  Mix_FreeChunk(chunk_);  // halts any channel still playing it, then frees its samples
}

std::uint64_t SoundBuffer::bytesHeld() { return samplesHeld.load(); }

double SoundBuffer::durationMs() const { return AudioDevice::framesToMs(frames_); }

// For decoded buffers only, like byteCount(): a streamed one has no chunk to read from.
const std::uint8_t* SoundBuffer::bytes() const { return chunk_->abuf; }

std::size_t SoundBuffer::byteCount() const { return chunk_->alen; }

}  // namespace rt
