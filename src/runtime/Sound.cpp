#include "runtime/Sound.h"

#include <map>

#include "runtime/SoundBuffer.h"

namespace rt {

namespace {
// Keyed by the bytes' owner: the weak key keeps its control block, so another buffer can never
// come to share the key of one that is gone.
using DecodedCache =
    std::map<std::weak_ptr<const Sound::EncodedBytes>, std::shared_ptr<const SoundBuffer>, std::owner_less<>>;

DecodedCache& decoded() {
  static DecodedCache cache;
  return cache;
}

void forgetExpired(DecodedCache& cache) {
  std::erase_if(cache, [](const auto& entry) { return entry.first.expired(); });
}
}  // namespace

std::shared_ptr<Sound> Sound::fromBytes(const std::shared_ptr<const EncodedBytes>& bytes) {
  if (!bytes) return nullptr;
  DecodedCache& cache = decoded();
  auto found = cache.find(bytes);
  if (found == cache.end()) {
    forgetExpired(cache);
    found = cache.emplace(bytes, SoundBuffer::forPlaying(bytes)).first;
  }
  if (!found->second) return nullptr;
  return std::make_shared<Sound>(found->second);
}

void Sound::keepDecoded(const std::shared_ptr<const EncodedBytes>& bytes, std::shared_ptr<const SoundBuffer> buffer) {
  if (!bytes) return;
  DecodedCache& cache = decoded();
  forgetExpired(cache);
  auto& kept = cache[bytes];
  if (!kept) kept = std::move(buffer);
}

double Sound::lengthMs() const { return buffer_->durationMs(); }

std::shared_ptr<SoundChannel> Sound::play(double startMs, double volume, bool repeat) const {
  return SoundChannel::start(buffer_, startMs, volume, repeat);
}

}  // namespace rt
