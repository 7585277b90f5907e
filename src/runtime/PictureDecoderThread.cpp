/*
 * Feeds decode jobs to one worker thread through a queue guarded by `mutex_`. decode() queues a
 * job and wakes work(), which runs it with the lock released and posts the result to the loop,
 * where the completion is called.
 */
#include "runtime/PictureDecoder.h"

#include "runtime/Loop.h"
#include "runtime/PackageReader.h"

namespace rt {

PictureDecoder::PictureDecoder(Loop& loop) : loop_(loop), alive_(std::make_shared<bool>(true)) {
  PackageReader::prepareDecoding();
  worker_ = std::thread([this] { work(); });
}

PictureDecoder::~PictureDecoder() {
  {
    std::lock_guard lock(mutex_);
    // Set under the lock, or the worker could miss it between testing its condition and falling
    // asleep.
    stopping_ = true;
    jobs_.clear();
  }
  wake_.notify_one();
  worker_.join();  // after the job under way, if any
}

void PictureDecoder::decode(std::shared_ptr<const Picture> picture, int width, int height, bool withPressCells,
                            Done done) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back({std::move(picture), width, height, withPressCells, std::move(done)});
  }
  wake_.notify_one();
}

void PictureDecoder::work() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (stopping_) break;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    auto decoded = std::make_shared<Decoded>(run(job));
    loop_.post([alive = std::weak_ptr<bool>(alive_), done = std::move(job.done), decoded] {
      // Expired once the decoder is destroyed, so a result still queued then is dropped.
      if (alive.lock()) done(std::move(*decoded));
    });
  }
  // SDL frees a thread's error message only for threads it started itself.
  SDL_TLSCleanup();
}

}  // namespace rt
