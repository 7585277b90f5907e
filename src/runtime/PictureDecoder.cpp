#include "runtime/PictureDecoder.h"

#include <algorithm>
#include <limits>

#include "runtime/Resample.h"

namespace rt {

PictureDecoder::Decoded PictureDecoder::run(Job& job) {
  while (!advance(job, std::numeric_limits<int>::max())) {
  }
  return std::move(job.out);
}

bool PictureDecoder::advance(Job& job, int rows) {
  switch (job.next) {
    case Job::Step::Decode:
      job.full = job.picture->decodeCopy();
      job.next = Job::Step::Prepare;
      return !job.full;  // a picture that does not decode is done with
    case Job::Step::Prepare: {
      if (job.withPressCells) job.out.pressCells = job.picture->pressCellsFrom(*job.full);
      if (job.width >= job.full->w && job.height >= job.full->h) {
        job.out.pixels = std::move(job.full);
        return true;
      }
      job.out.pixels = makeArgbSurface(std::min(job.width, job.full->w), std::min(job.height, job.full->h));
      job.next = Job::Step::Reduce;
      return !job.out.pixels;
    }
    case Job::Step::Reduce: {
      const int count = std::min(rows, job.out.pixels->h - job.rowsDone);
      downscaleAreaRows(job.full.get(), job.out.pixels.get(), job.rowsDone, count);
      job.rowsDone += count;
      if (job.rowsDone < job.out.pixels->h) return false;
      job.full.reset();
      return true;
    }
  }
  return true;
}

}  // namespace rt
