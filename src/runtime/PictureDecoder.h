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
    // How far the job has come (see advance).
    enum class Step { Decode, Prepare, Reduce } next = Step::Decode;
    SurfacePtr full = nullptr;  // decoded at its own size
    // `full` holds RGBA bytes as the image decoder gave them, reduced as they are (the reduction
    // treats colour channels alike) and put in order as rows are reduced: a full-size copy into
    // ARGB8888 would cost 12 MB for a whole page at the moment memory peaks.
    bool rgba = false;
    Decoded out = {};           // the press cells, and the pixels reduced up to `rowsDone`
    int rowsDone = 0;
  };
  void work();
  // The whole job at once.
  static Decoded run(Job& job);
  // The job's next step, so that where jobs run between ticks a large one can spread over
  // several: decoding, then the press cells, then the reduction `rows` rows at a time. True once
  // the job is done and `out` holds what it made.
  static bool advance(Job& job, int rows);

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
