#include <emscripten.h>

#include "runtime/Loop.h"

namespace rt {

namespace {
// The browser calls back once per displayed frame, often more often than the game ticks: a tick
// due within this much of a frame runs in it rather than waiting for the next frame.
constexpr double kEarlyMs = 4;
}  // namespace

// The browser owns the frame: run() hands the loop to its frame callback and never returns.
void Loop::run() {
  static double next = clock_.nowMs();
  emscripten_set_main_loop_arg(
      [](void* self) {
        auto& loop = *static_cast<Loop*>(self);
        while (loop.clock_.nowMs() >= next - kEarlyMs) {
          if (loop.participant_ && loop.participant_->quitRequested()) return emscripten_cancel_main_loop();
          loop.tickOnSchedule(next);
        }
      },
      this, 0, 1);
}

}  // namespace rt
