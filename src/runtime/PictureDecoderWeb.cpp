#include "runtime/Loop.h"
#include "runtime/PackageReader.h"
#include "runtime/PictureDecoder.h"

namespace rt {

namespace {
// Decoding shares the tick with everything else: past this, the rest waits for the next tick.
constexpr double kBudgetMs = 8;
// A large picture's reduction goes this many rows a step (a millisecond or two).
constexpr int kRowsAStep = 32;
}  // namespace

// The page has no threads: jobs run at the start of the ticks, a step at a time (see advance), as
// many steps as fit the budget (at least one), in the order they were given. Decoding a large
// picture is one step that can take most of a tick; its reduction goes in steps of a few rows.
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
    if (!advance(jobs_.front(), kRowsAStep)) continue;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    job.done(std::move(job.out));
    if (alive.expired()) return;  // a completion dropped the decoder
  }
}

}  // namespace rt
