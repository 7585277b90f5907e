/*
 * Takes one decode job from encoded picture to finished pixels: decode, take press cells from the
 * full-size pixels, then reduce them in bands of rows. advance() does one step per call and keeps
 * its place in the Job, so run() merely repeats it until done. Pixels come out as ARGB8888 either
 * way.
 */
#include "runtime/PictureDecoder.h"

#include <algorithm>
#include <limits>

#include "runtime/Resample.h"

namespace rt {

namespace {

// RGBA bytes into ARGB8888, rows [first, first + count): ABGR8888 as words, alpha on top already.
void swapRedAndBlue(SDL_Surface& s, int first, int count) {
  for (int y = first; y < first + count; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s.pixels) + static_cast<std::ptrdiff_t>(y) * s.pitch);
    for (int x = 0; x < s.w; ++x) {
      const Uint32 px = row[x];
      // The word 0x44332211 becomes 0x44112233: alpha and green stay, the outer colours trade
      // places.
      row[x] = (px & 0xFF00FF00u) | (px >> 16 & 0xFFu) | (px & 0xFFu) << 16;
    }
  }
}

SurfacePtr inArgb(SurfacePtr pixels) {
  if (!pixels || pixels->format->format == SDL_PIXELFORMAT_ARGB8888) return pixels;
  return toArgb(pixels.get());
}

}  // namespace

PictureDecoder::Decoded PictureDecoder::run(Job& job) {
  while (!advance(job, std::numeric_limits<int>::max())) {
  }
  return std::move(job.out);
}

bool PictureDecoder::advance(Job& job, int rows) {
  switch (job.next) {
    case Job::Step::Decode:
      job.full = job.picture->decodeAsStored();
      job.rgba = job.full && job.full->format->format == SDL_PIXELFORMAT_ABGR8888;
      if (!job.rgba) job.full = inArgb(std::move(job.full));
      job.next = Job::Step::Prepare;
      return !job.full;  // a picture that does not decode is done with
    case Job::Step::Prepare: {
      // Has to precede the reduction, which gives up `full`.
      if (job.withPressCells) job.out.pressCells = job.picture->pressCellsFrom(*job.full);
      if (job.width >= job.full->w && job.height >= job.full->h) {
        job.out.pixels = inArgb(std::move(job.full));
        return true;
      }
      // Each side is capped separately: 1000 x 800 asked for at 1200 x 400 gives 1000 x 400.
      job.out.pixels = makeArgbSurface(std::min(job.width, job.full->w), std::min(job.height, job.full->h));
      job.next = Job::Step::Reduce;
      return !job.out.pixels;
    }
    case Job::Step::Reduce: {
      // The last band is cut short: 100 rows at 32 a step go 32, 32, 32, 4.
      const int count = std::min(rows, job.out.pixels->h - job.rowsDone);
      downscaleAreaRows(job.full.get(), job.out.pixels.get(), job.rowsDone, count);
      // Only the new rows, as a second swap would undo the first.
      if (job.rgba) swapRedAndBlue(*job.out.pixels, job.rowsDone, count);
      job.rowsDone += count;
      if (job.rowsDone < job.out.pixels->h) return false;
      job.full.reset();
      return true;
    }
  }
  return true;
}

}  // namespace rt
