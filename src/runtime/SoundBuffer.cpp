#include "runtime/SoundBuffer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <string>

#include "runtime/AudioDevice.h"
#include "runtime/Debug.h"

namespace rt {

std::shared_ptr<const SoundBuffer> SoundBuffer::decode(const std::uint8_t* data, std::size_t size) {
  if (!AudioDevice::instance().ready()) return nullptr;
  if (!data || size == 0) {
    debugOutput("Sound not decoded: no bytes");
    return nullptr;
  }
  SDL_RWops* source = SDL_RWFromConstMem(data, static_cast<int>(size));
  Mix_Chunk* chunk = source ? Mix_LoadWAV_RW(source, 1) : nullptr;
  if (!chunk) {
    debugOutput(std::string("Sound not decoded: ") + Mix_GetError());
    return nullptr;
  }
  return std::shared_ptr<const SoundBuffer>(new SoundBuffer(chunk));
}

SoundBuffer::~SoundBuffer() { Mix_FreeChunk(chunk_); }  // halts any channel still playing it

std::uint64_t SoundBuffer::frameCount() const { return chunk_->alen / AudioDevice::kBytesPerFrame; }

double SoundBuffer::durationMs() const { return AudioDevice::framesToMs(frameCount()); }

const std::uint8_t* SoundBuffer::bytes() const { return chunk_->abuf; }

std::size_t SoundBuffer::byteCount() const { return chunk_->alen; }

}  // namespace rt
