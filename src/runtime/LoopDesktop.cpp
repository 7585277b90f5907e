/*
 * Ticks back to back while behind schedule; a quit request is noticed only between ticks.
 */
#include "runtime/Loop.h"

namespace rt {

void Loop::run() {
  double next = clock_.nowMs();
  while (!(participant_ && participant_->quitRequested())) {
    tickOnSchedule(next);
    const double wait = next - clock_.nowMs();
    if (wait > 0) clock_.waitMs(wait);
  }
}

}  // namespace rt
