#include "runtime/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "runtime/Debug.h"
#include "runtime/RuntimeScope.h"

namespace rt {

namespace {
constexpr const char* kSilentDriver = "dummy";
constexpr int kBufferFrames = 1024;  // about 23 ms of latency

// Counted for the process, not per device: a slot kept from a device that has gone never matches
// a sound of the next one on the same channel.
std::uint64_t lastToken = 0;

int mixerVolume(double volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0, 1.0) * MIX_MAX_VOLUME)); }

void chooseDriver(const std::string& driver) {
  if (driver.empty()) {
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  } else {
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
  }
}

// Opens the mixer on a driver; the text of the failure otherwise.
std::string tryOpen(const std::string& driver) {
  chooseDriver(driver);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return SDL_GetError();
  // No allowed changes: SDL converts to whatever the hardware wants, our chunks keep one format.
  if (Mix_OpenAudioDevice(AudioDevice::kFrequency, AUDIO_S16SYS, AudioDevice::kChannels, kBufferFrames, nullptr, 0) !=
      0) {
    std::string error = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return error;
  }
  return {};
}
}  // namespace

AudioDevice& AudioDevice::instance() { return RuntimeScope::current().audio(); }

bool AudioDevice::isOpen() { return RuntimeScope::current().audioOpen(); }

std::unique_ptr<AudioDevice> AudioDevice::openForScope() {
  std::unique_ptr<AudioDevice> device(new AudioDevice());
  device->openOn({});
  return device;
}

AudioDevice::~AudioDevice() { close(); }

void AudioDevice::open(const std::string& driver) {
  AudioDevice& device = instance();
  device.close();
  device.openOn(driver);
}

double AudioDevice::appliedMasterGain() { return static_cast<double>(mixerVolume(kMasterGain)) / MIX_MAX_VOLUME; }

std::uint64_t AudioDevice::msToFrames(double ms) {
  // The nearest frame: positions come from sums of clock readings, a rounding error off a frame.
  return ms <= 0 ? 0 : static_cast<std::uint64_t>(std::llround(ms * kFrequency / 1000.0));
}

void AudioDevice::openOn(const std::string& driver) {
  std::string error = tryOpen(driver);
  if (!error.empty() && driver != kSilentDriver) {
    debugOutput("No audio output (" + error + "); sound runs silently");
    error = tryOpen(kSilentDriver);
  }
  if (!error.empty()) {
    debugOutput("Audio unavailable: " + error);
    return;
  }
  Mix_Init(MIX_INIT_OGG);
  Mix_AllocateChannels(kMixerChannels);
  Mix_MasterVolume(mixerVolume(kMasterGain));
  owners_.assign(kMixerChannels + 1, 0);
  const char* current = SDL_GetCurrentAudioDriver();
  silent_ = current && std::string(current) == kSilentDriver;
  ready_ = true;
}

void AudioDevice::close() {
  if (!ready_) return;
  Mix_HaltChannel(-1);
  dropStream();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  owners_.assign(kMixerChannels + 1, 0);
  ready_ = false;
  silent_ = false;
}

MixerSlot AudioDevice::start(Mix_Chunk* chunk, bool repeat, double volume) {
  if (!ready_ || !chunk) return {};
  // Only this thread starts sounds, so a channel found idle stays idle until we start it; setting
  // its volume first means not a single sample plays at the previous sound's volume.
  for (int channel = 0; channel < kMixerChannels; ++channel) {
    if (Mix_Playing(channel)) continue;
    Mix_Volume(channel, mixerVolume(volume));
    if (Mix_PlayChannel(channel, chunk, repeat ? -1 : 0) != channel) return {};
    owners_[channel] = ++lastToken;
    return {channel, lastToken};
  }
  return {};
}

MixerSlot AudioDevice::startStream(const std::vector<std::uint8_t>& encoded, double startMs, bool repeat,
                                   double volume) {
  if (!ready_ || encoded.empty()) return {};
  dropStream();
  stream_ = Mix_LoadMUS_RW(SDL_RWFromConstMem(encoded.data(), static_cast<int>(encoded.size())), 1);
  if (!stream_) {
    debugOutput(std::string("Stream not played: ") + Mix_GetError());
    return {};
  }
  const MixerSlot slot{kStreamChannel, ++lastToken};
  owners_[kStreamChannel] = slot.token;
  setVolume(slot, volume);
  if (Mix_FadeInMusicPos(stream_, repeat ? -1 : 1, 0, std::max(0.0, startMs) / 1000.0) != 0) {
    debugOutput(std::string("Stream not played: ") + Mix_GetError());
    dropStream();
    return {};
  }
  return slot;
}

double AudioDevice::streamPositionMs() const {
  if (!stream_ || !Mix_PlayingMusic()) return -1;
  return Mix_GetMusicPosition(stream_) * 1000;
}

void AudioDevice::dropStream() {
  owners_[kStreamChannel] = 0;
  if (!stream_) return;
  Mix_FreeMusic(stream_);  // halts it first
  stream_ = nullptr;
}

bool AudioDevice::owns(const MixerSlot& slot) const {
  return ready_ && slot.channel >= 0 && slot.channel <= kStreamChannel && owners_[slot.channel] == slot.token;
}

void AudioDevice::setVolume(const MixerSlot& slot, double volume) {
  if (!owns(slot)) return;
  // The master volume reaches the channels only.
  if (slot.channel == kStreamChannel) {
    Mix_VolumeMusic(mixerVolume(volume * appliedMasterGain()));
  } else {
    Mix_Volume(slot.channel, mixerVolume(volume));
  }
}

void AudioDevice::halt(const MixerSlot& slot) {
  if (!owns(slot)) return;
  if (slot.channel == kStreamChannel) return dropStream();
  Mix_HaltChannel(slot.channel);
  owners_[slot.channel] = 0;
}

}  // namespace rt
