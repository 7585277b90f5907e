#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "runtime/Picture.h"
#include "runtime/Surface.h"

namespace rt {

class Loop;

// Decodes pictures on a thread of its own (between ticks where there are no threads), so that the
// loop never waits for a large picture's first texture: each job decodes the encoded bytes,
// reduces them to the size the texture will have and makes the picture's press cells, and its
// completion runs on the loop. Jobs run one at a time, in the order they were given. Destroying the decoder drops the jobs not yet done; their
// completions never run.
class PictureDecoder {
 public:
  struct Decoded {
    SurfacePtr pixels;  // at the size asked for; null when the picture does not decode
    std::optional<Picture::PressCells> pressCells;  // when they were asked for
  };
  using Done = std::function<void(Decoded)>;

  explicit PictureDecoder(Loop& loop);
  ~PictureDecoder();
  PictureDecoder(const PictureDecoder&) = delete;
  PictureDecoder& operator=(const PictureDecoder&) = delete;

  // Decodes `picture` to `width` x `height` pixels (its own size or smaller) on the worker;
  // `done` runs on the loop on a later tick.
  void decode(std::shared_ptr<const Picture> picture, int width, int height, bool withPressCells, Done done);

 private:
  struct Job {
    std::shared_ptr<const Picture> picture;
    int width = 0, height = 0;
    bool withPressCells = false;
    Done done;
    SurfacePtr full = nullptr;  // decoded at full size, where the rest of the job waits for a later tick
  };
  void work();
  static Decoded run(const Job& job);
  // The job's work after decoding: its press cells and its reduction to the size asked for.
  static Decoded finish(const Job& job, SurfacePtr full);

  Loop& loop_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  bool stopping_ = false;
  // Completions posted to the loop reach the decoder only while this lives.
  std::shared_ptr<bool> alive_;
  std::thread worker_;
};

}  // namespace rt
