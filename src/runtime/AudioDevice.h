#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace rt {

// A mixer channel as handed out to one playing sound. The mixer reuses a channel as soon as its
// sound has finished, so every start gets a fresh token and only the holder of the current token
// may still change that channel.
struct MixerSlot {
  int channel = -1;
  std::uint64_t token = 0;
};

// The audio output (SDL_mixer) of the current runtime scope. Every decoded sound is a chunk on a
// channel, in one fixed sample format, so decoded sounds stay valid whatever the hardware runs at;
// besides the channels there is one stream, which decodes encoded bytes as it plays them (music).
// When no output can be opened it falls back to SDL's dummy output: the game runs silently with
// the same bookkeeping.
class AudioDevice {
 public:
  static constexpr int kFrequency = 44100;
  static constexpr int kChannels = 2;
  static constexpr int kBytesPerFrame = kChannels * 2;  // 16-bit samples
  static constexpr int kMixerChannels = 32;
  // Every channel plays at this share of its volume: the music and several effects started in one
  // moment add up, and the mixer cuts off whatever passes full scale.
  static constexpr double kMasterGain = 0.55;
  // The master gain as the mixer applies it, in its steps of 1/128.
  static double appliedMasterGain();

  // The current runtime scope's device, opened on first use.
  static AudioDevice& instance();
  // Whether the device was opened and is ready, without opening it. On the loop thread.
  static bool isOpen();
  // Opens (or reopens) the output on the named SDL audio driver; empty: the platform's choice.
  // Sounds playing at that moment are cut off. Not while a package load decodes its sounds.
  static void open(const std::string& driver = {});

  // Whether sounds can be decoded and played at all (false only when SDL has no audio whatever).
  bool ready() const { return ready_; }
  // Whether what plays goes nowhere (the dummy output).
  bool silent() const { return silent_; }

  // Starts a chunk on a free channel; `repeat` loops it seamlessly until halted. An empty slot
  // (channel -1) when every channel is busy: the caller keeps its bookkeeping without sound.
  MixerSlot start(Mix_Chunk* chunk, bool repeat, double volume);
  // Starts the stream over Ogg Vorbis bytes (which must outlive it) at `startMs`; `repeat`
  // loops it from its beginning at each end. A stream already playing is cut off: its slot no
  // longer owns anything. An empty slot when the bytes cannot be played.
  MixerSlot startStream(const std::vector<std::uint8_t>& encoded, double startMs, bool repeat, double volume);
  void setVolume(const MixerSlot& slot, double volume);
  void halt(const MixerSlot& slot);
  // How far into its bytes the stream has got, by the mixer; -1 when none plays.
  double streamPositionMs() const;
  // The slot's channel for the stream.
  static constexpr int kStreamChannel = kMixerChannels;

  static double framesToMs(std::uint64_t frames) { return static_cast<double>(frames) * 1000.0 / kFrequency; }
  static std::uint64_t msToFrames(double ms);

  // Closes the output: what plays stops.
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

 private:
  friend class RuntimeScope;
  AudioDevice() = default;
  static std::unique_ptr<AudioDevice> openForScope();
  void openOn(const std::string& driver);
  void close();
  bool owns(const MixerSlot& slot) const;
  void dropStream();

  bool ready_ = false;
  bool silent_ = false;
  std::vector<std::uint64_t> owners_;  // the channels', then the stream's
  Mix_Music* stream_ = nullptr;
};

}  // namespace rt
