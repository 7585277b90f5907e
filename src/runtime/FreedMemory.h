#pragma once
#include <cstddef>

namespace rt {

// The C library keeps what the process frees for later allocations, and it rarely gives memory
// back on its own: pictures decoded only to make a texture, and textures of screens no longer
// shown, leave its heaps holding tens of megabytes nothing uses, resident all the same.
class FreedMemory {
 public:
  // Hands what is free in the C library's heaps back to the system (glibc; nothing elsewhere).
  // It walks the heaps, a few milliseconds on a large one: call it where a pause goes unseen.
  static void giveBack();
  // Past this many bytes freed at once (textures dropped), giving them back is worth its walk.
  static constexpr std::size_t kWorthGivingBack = std::size_t(4) << 20;
};

}  // namespace rt
