/*
 * Runs the stage tick by tick, recording for each its wall time, the share of the stage drawn and
 * the number of rectangles. A mark holds the CPU totals, the frame count and the number of ticks
 * so far; a row is the difference between two marks, joined with the records of the ticks between
 * them. The three per-tick lists must grow together, because one tick index serves them all. Marks
 * belong on the thread that ticks, whose CPU time counts as the game's.
 */
#include "TickMeter.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include <nlohmann/json.hpp>

namespace bench {

TickMeter::Mark TickMeter::mark() const { return {threadCpuSplit(), h_.stage().framesPresented(), tickMs_.size()}; }

double TickMeter::tick() {
  const auto start = std::chrono::steady_clock::now();
  const std::uint64_t frames = h_.stage().framesPresented();
  h_.tick();
  if (h_.stage().framesPresented() != frames && h_.display()) {
    // A queued GPU frame must not look free.
    Uint32 pixel = 0;
    const SDL_Rect one{0, 0, 1, 1};
    // Reading back a single pixel makes the renderer finish the drawing it has queued, so that
    // this work falls inside the tick's measured time.
    SDL_RenderReadPixels(h_.display()->renderer(), &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
  }
  tickMs_.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  const rt::Stage& stage = h_.stage();
  const bool presented = stage.framesPresented() != frames;
  const rt::DamageRegion& drawn = stage.lastFrameRegion();
  // A tick without a frame still adds an entry, 0, which keeps the lists in step.
  drawnShare_.push_back(presented ? double(drawn.area()) / (double(stage.stageWidth()) * stage.stageHeight()) : 0);
  drawnRects_.push_back(presented ? drawn.rects().size() : 0);
  return tickMs_.back();
}

double TickMeter::cpuMsPerTickSince(const Mark& since) const {
  const Mark now = mark();
  const auto ticks = static_cast<double>(now.tick - since.tick);
  if (ticks == 0) return 0;
  return (now.cpu.gameMs - since.cpu.gameMs + now.cpu.restMs - since.cpu.restMs) / ticks;
}

void TickMeter::addRow(std::string step, const Mark& since) {
  const Mark now = mark();
  const auto ticks = static_cast<double>(now.tick - since.tick);
  // An empty stretch adds no row: it would divide by zero and leave max_element nothing to point
  // at.
  if (ticks == 0) return;
  const double game = (now.cpu.gameMs - since.cpu.gameMs) / ticks;
  // The two clocks are read a moment apart: a rest of nothing can come out a hair below zero.
  const double rest = std::max(0.0, (now.cpu.restMs - since.cpu.restMs) / ticks);
  // Nominal time, not wall time: 60 ticks at 30 a second count as 2 s however fast they ran, so 30
  // frames in them make 15 frames/s.
  const double seconds = ticks / h_.loop().ticksPerSecond();
  const auto first = tickMs_.begin() + static_cast<std::ptrdiff_t>(since.tick);
  const auto frames = static_cast<double>(now.frames - since.frames);
  double drawn = 0, rects = 0;
  for (std::size_t i = since.tick; i < now.tick; ++i) {
    // Ticks without a frame add nothing, and the sums are divided by frames, not ticks: shares of
    // 0.5, 0 and 0.1 over two frames average 30 %.
    drawn += drawnShare_[i];
    rects += double(drawnRects_[i]);
  }
  // With a tick of 40 ms, 2 ms on the game's thread and 4 ms elsewhere come to 15 % of a core;
  // work spread over several threads can pass 100 %.
  rows_.push_back({std::move(step), game, rest, 100 * (game + rest) / h_.loop().tickMs(), frames / seconds,
                   frames > 0 ? 100 * drawn / frames : 0, frames > 0 ? rects / frames : 0,
                   *std::max_element(first, tickMs_.end())});
}

void TickMeter::print() const {
  std::printf("  %-40s %12s %12s %8s %10s %8s %6s %13s\n", "CPU per tick", "game thread", "the rest", "of core",
              "frames/s", "drawn", "rects", "longest tick");
  for (const auto& row : rows_) {
    std::printf("  %-40s %9.2f ms %9.2f ms %6.1f %% %10.1f %6.1f %% %6.1f %10.2f ms\n", row.step.c_str(), row.gameMs,
                row.restMs, row.corePercent, row.framesPerSecond, row.drawnPercent, row.rectsPerFrame, row.longestMs);
  }
  // BENCH_JSON set: each row again as a line of JSON, for the browser bench that sets them beside its own.
  if (std::getenv("BENCH_JSON")) {
    for (const auto& row : rows_) {
      const nlohmann::json line{{"row", row.step}, {"gameMs", row.gameMs}, {"restMs", row.restMs},
                                {"framesPerSecond", row.framesPerSecond}, {"drawnPercent", row.drawnPercent},
                                {"longestMs", row.longestMs}};
      std::printf("%s\n", line.dump().c_str());
    }
  }
  std::fflush(stdout);
}

}  // namespace bench
