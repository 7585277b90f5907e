#include "runtime/Loop.h"
#include "runtime/PackageReader.h"
#include "runtime/PictureDecoder.h"

namespace rt {

namespace {
// Decoding shares the tick with everything else: past this, the rest waits for the next tick.
constexpr double kBudgetMs = 8;
}  // namespace

// The page has no threads: jobs run at the start of the ticks, as many as fit the budget (at
// least one step), in the order they were given. A job takes two steps, decoding and then the
// rest, each of which can take a large picture most of a tick: they run on ticks of their own.
PictureDecoder::PictureDecoder(Loop& loop) : loop_(loop), alive_(std::make_shared<bool>(true)) {
  PackageReader::prepareDecoding();
}

PictureDecoder::~PictureDecoder() = default;

void PictureDecoder::decode(std::shared_ptr<const Picture> picture, int width, int height, bool withPressCells,
                            Done done) {
  const bool idle = jobs_.empty();
  jobs_.push_back({std::move(picture), width, height, withPressCells, std::move(done)});
  if (idle) loop_.post([this, alive = std::weak_ptr<bool>(alive_)] {
    if (alive.lock()) work();
  });
}

void PictureDecoder::work() {
  const std::weak_ptr<bool> alive = alive_;
  const double start = loop_.clock().nowMs();
  for (bool first = true; !jobs_.empty(); first = false) {
    if (!first && loop_.clock().nowMs() - start >= kBudgetMs) {
      loop_.post([this, alive] {
        if (alive.lock()) work();
      });
      return;
    }
    Job& next = jobs_.front();
    if (!next.full) {
      next.full = next.picture->decodeCopy();
      if (next.full) continue;  // the rest if the budget allows, or on the next tick
    }
    Job job = std::move(next);
    jobs_.pop_front();
    job.done(finish(job, std::move(job.full)));
    if (alive.expired()) return;  // a completion dropped the decoder
  }
}

}  // namespace rt
