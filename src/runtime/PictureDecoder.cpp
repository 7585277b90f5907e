#include "runtime/PictureDecoder.h"

#include "runtime/Resample.h"

namespace rt {

PictureDecoder::Decoded PictureDecoder::run(const Job& job) { return finish(job, job.picture->decodeCopy()); }

PictureDecoder::Decoded PictureDecoder::finish(const Job& job, SurfacePtr full) {
  Decoded out;
  if (!full) return out;
  if (job.withPressCells) out.pressCells = job.picture->pressCellsFrom(*full);
  const bool reduce = job.width < full->w || job.height < full->h;
  out.pixels = reduce ? downscaleArea(full.get(), job.width, job.height) : std::move(full);
  return out;
}

}  // namespace rt
