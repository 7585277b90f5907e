/*
 * On glibc, adjusts malloc's mapping threshold and trims its heaps; with another C library both
 * calls do nothing.
 */
#include "runtime/FreedMemory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace rt {

void FreedMemory::handLargeBlocksBackAtOnce() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, static_cast<int>(kOwnMappingBytes));
#endif
}

void FreedMemory::giveBack() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace rt
