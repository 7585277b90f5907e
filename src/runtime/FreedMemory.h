#pragma once
#include <cstddef>

namespace rt {

// The C library keeps what the process frees for later allocations, and it rarely gives memory
// back on its own: pictures decoded only to make a texture, and textures of screens no longer
// shown, leave its heaps holding tens of megabytes nothing uses, resident all the same.
class FreedMemory {
 public:
  // From now on every block of at least kOwnMappingBytes (decoded pictures, textures, sound
  // samples) gets a mapping of its own, which goes back to the system the moment it is freed.
  // glibc otherwise raises that bar to the largest block freed so far, so after the first
  // screens such blocks come from its heaps, whose holes stay resident. Once, at start.
  static void handLargeBlocksBackAtOnce();
  static constexpr std::size_t kOwnMappingBytes = std::size_t(128) << 10;
  // Hands what is free in the C library's heaps back to the system (glibc; nothing elsewhere).
  // It walks the heaps, a few milliseconds on a large one: call it where a pause goes unseen.
  static void giveBack();
  // Past this many bytes freed at once (textures dropped), giving them back is worth its walk.
  static constexpr std::size_t kWorthGivingBack = std::size_t(4) << 20;
};

}  // namespace rt
