#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "runtime/Debug.h"
#include "runtime/Loop.h"
#include "runtime/PackageLoader.h"
#include "runtime/RenderContext.h"
#include "runtime/Stage.h"

namespace rt {

namespace {
// The browser calls back once per displayed frame, often more often than the game ticks: a tick
// due within this much of a frame runs in it rather than waiting for the next frame.
constexpr double kEarlyMs = 4;

// How long the page's ticks take by the game's clock: one longer than a tick's time is a frame
// the child sees late.
struct TickRecord {
  std::uint64_t ticks = 0;
  std::uint64_t longerThanATick = 0;
  double longestMs = 0;
};
TickRecord record;

// A late tick that is the longest so far goes to the debug output (a few lines a run).
void noteTick(double ms, double tickMs) {
  ++record.ticks;
  if (ms > tickMs) ++record.longerThanATick;
  if (ms <= std::max(record.longestMs, tickMs)) {
    record.longestMs = std::max(record.longestMs, ms);
    return;
  }
  record.longestMs = ms;
  debugOutput("loop: tick " + std::to_string(record.ticks) + " took " + std::to_string(static_cast<int>(ms)) + " ms");
}
}  // namespace

// The browser owns the frame: run() hands the loop to its frame callback and never returns.
void Loop::run() {
  static double next = clock_.nowMs();
  emscripten_set_main_loop_arg(
      [](void* self) {
        auto& loop = *static_cast<Loop*>(self);
        while (loop.clock_.nowMs() >= next - kEarlyMs) {
          if (loop.participant_ && loop.participant_->quitRequested()) return emscripten_cancel_main_loop();
          const double start = loop.clock_.nowMs();
          loop.tickOnSchedule(next);
          noteTick(loop.clock_.nowMs() - start, loop.tickMs());
        }
      },
      this, 0, 1);
}

}  // namespace rt

extern "C" {

// For the page's tests and benches, as JSON: the ticks run so far, how many took longer than a
// tick and the longest; the same for the ticks' shares of taking packages apart; how many times
// masked objects were composed afresh.
EMSCRIPTEN_KEEPALIVE const char* webTickReport() {
  static char answer[320];
  const auto& packages = rt::PackageLoader::loopDecodingRecord();
  const auto* stage = rt::Loop::exists() ? dynamic_cast<rt::Stage*>(rt::Loop::current().participant()) : nullptr;
  const rt::RenderContext* context = stage ? stage->renderContext() : nullptr;
  std::snprintf(answer, sizeof answer,
                R"({"ticks":%llu,"longerThanATick":%llu,"longestMs":%.1f,)"
                R"("packageSlices":%llu,"packageSlicesLongerThanATick":%llu,"longestPackageSliceMs":%.1f,)"
                R"("maskCompositions":%llu})",
                static_cast<unsigned long long>(rt::record.ticks),
                static_cast<unsigned long long>(rt::record.longerThanATick), rt::record.longestMs,
                static_cast<unsigned long long>(packages.slices),
                static_cast<unsigned long long>(packages.longerThanATick), packages.longestMs,
                static_cast<unsigned long long>(context ? context->maskCompositions() : 0));
  return answer;
}

}  // extern "C"
