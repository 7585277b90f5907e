#pragma once
#include <chrono>
#include <thread>

#include "runtime/Clock.h"
#include "runtime/Loop.h"

namespace testsupport {

// Ticks the loop, moving the manual clock one tick's length before each, until `done` holds;
// false once `maxTicks` ticks and `minRealSeconds` of real time have both passed without it.
// Packages are decoded on a worker thread in real time, so a busy machine needs more ticks for
// the same load; the manual clock is unaffected.
template <class Done>
bool tickUntil(rt::ManualClock& clock, rt::Loop& loop, Done done, int maxTicks = 0, double minRealSeconds = 20) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0;; ++i) {
    if (done()) return true;
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    if (i >= maxTicks && spent.count() >= minRealSeconds) return false;
    clock.advance(loop.tickMs());
    loop.tick();
    std::this_thread::yield();
  }
}

}  // namespace testsupport
