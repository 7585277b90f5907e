#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "BenchProcess.h"
#include "support/HeadlessStage.h"

namespace bench {

// Ticks a headless stage one at a time, timing each until its frame (if it drew one) is really
// drawn, and turns stretches of them into rows of one table: the CPU per tick of the game's thread
// and of the rest of the process (the driver's rasteriser threads, the package worker), the two
// as a share of one core at the tick rate, the frames presented per second, the share of the
// screen a frame drew on average (a frame draws only where something changed, when that is small),
// the rectangles it drew that in on average, and the longest tick.
class TickMeter {
 public:
  explicit TickMeter(testsupport::HeadlessStage& h) : h_(h) {}

  // Where a stretch starts.
  struct Mark {
    ThreadCpu cpu;
    std::uint64_t frames = 0;
    std::size_t tick = 0;
  };
  Mark mark() const;

  // One tick; its wall time in ms.
  double tick();
  // The CPU per tick since `since`, of the game's thread and the rest of the process together, in ms.
  double cpuMsPerTickSince(const Mark& since) const;
  // A row of the ticks since `since`.
  void addRow(std::string step, const Mark& since);

  // `ticks` ticks, each doing `each(i)` first, as one row.
  template <class F>
  void measure(std::string step, int ticks, F each) {
    const Mark since = mark();
    for (int i = 0; i < ticks; ++i) {
      each(i);
      tick();
    }
    addRow(std::move(step), since);
  }

  void print() const;

 private:
  struct Row {
    std::string step;
    double gameMs, restMs, corePercent, framesPerSecond, drawnPercent, rectsPerFrame, longestMs;
  };
  testsupport::HeadlessStage& h_;
  std::vector<double> tickMs_;
  std::vector<double> drawnShare_;  // of each tick's frame; 0 when it presented none
  std::vector<std::size_t> drawnRects_;  // the same
  std::vector<Row> rows_;
};

}  // namespace bench
