/*
 * Holds a picture as encoded bytes, as ARGB pixels or as both, and answers for its size and for
 * presses on it. Pixels that are needed but not held are decoded on demand by decode. pixels_
 * changes only in takePixels, which keeps the count of held bytes right. releasePixels and rest
 * drop the pixels again, each for its own sort of picture. Presses ask the hit mask first and the
 * alpha of the pixels after that.
 */
#include "runtime/Picture.h"

#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <iterator>

#include "runtime/Debug.h"
#include "runtime/ImageHeader.h"

namespace rt {

namespace {
std::atomic<std::uint64_t> nextPictureId{1};
std::atomic<std::uint64_t> onDemandDecodes{0};
// Signed, because takePixels adds the difference between new and old pixels, which is negative
// when pixels are dropped.
std::atomic<std::int64_t> pixelBytesHeld{0};

std::int64_t bytesOf(const SurfacePtr& s) { return s ? std::int64_t(s->pitch) * s->h : 0; }

// Works only on 32-bit surfaces such as toArgb gives. Rows are stepped by the pitch, not the
// width, because a row may end in padding.
Uint32 pixelAt(const SDL_Surface* s, int x, int y) {
  return static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
}
}  // namespace

Picture::Picture(PictureInfo info)
    : id_(nextPictureId++),
      width_(info.width),
      height_(info.height),
      origin_(info.origin),
      smoothing_(info.smoothing),
      declaredPixelScale_(info.pixelScale > 0 ? info.pixelScale : 2) {}

Picture::~Picture() { pixelBytesHeld -= bytesOf(pixels_); }

std::shared_ptr<Picture> Picture::fromSurface(SurfacePtr pixels, PictureInfo info) {
  std::shared_ptr<Picture> p(new Picture(info));
  // Taken from the surface as it came in: after toArgb the format has an alpha channel and would
  // no longer tell.
  p->opaque_ = pixels && !SDL_ISPIXELFORMAT_ALPHA(pixels->format->format);
  p->takePixels(toArgb(pixels.get()));
  if (!p->pixels_) p->undecodable_ = true;
  return p;
}

std::shared_ptr<Picture> Picture::fromEncoded(std::vector<std::uint8_t> bytes, PictureInfo info) {
  std::shared_ptr<Picture> p(new Picture(info));
  p->encoded_ = std::move(bytes);
  static constexpr std::uint8_t kJpegStart[] = {0xFF, 0xD8, 0xFF};
  // JPEG has no alpha, so its first bytes are enough to call the picture opaque without decoding
  // it. The size check comes first so that the comparison does not run past the end of short data.
  p->opaque_ = p->encoded_.size() > sizeof kJpegStart && std::equal(std::begin(kJpegStart), std::end(kJpegStart), p->encoded_.begin());
  if (const auto size = encodedImageSize(p->encoded_.data(), p->encoded_.size())) {
    p->takePixelSize(size->width, size->height);
  } else if (p->width_ <= 0 || p->height_ <= 0) {
    p->decode();  // without a declared size the pixels give it
  }
  return p;
}

std::shared_ptr<Picture> Picture::fromEncodedAndDecoded(std::vector<std::uint8_t> bytes, SurfacePtr decoded,
                                                         PictureInfo info) {
  auto p = fromSurface(std::move(decoded), info);
  // A picture that gave no pixels is returned without its encoded bytes and stays marked
  // undecodable.
  if (p->undecodable_) return p;
  p->encoded_ = std::move(bytes);
  // From here on releasePixels leaves the pixels alone, and rest is what drops them.
  p->keepsPixels_ = true;
  return p;
}

std::shared_ptr<Picture> Picture::fromFile(const std::string& path, PictureInfo info) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (bytes.empty()) debugOutput("picture file unreadable: " + path);
  auto p = fromEncoded(std::move(bytes), info);
  // Decoded at once. If fromEncoded had to decode already, this returns without doing it again.
  p->decode();
  return p;
}

std::uint64_t Picture::decodesOnDemand() { return onDemandDecodes.load(); }

SurfacePtr Picture::decodeAsStored() const {
  SDL_RWops* rw = encoded_.empty() ? nullptr : SDL_RWFromConstMem(encoded_.data(), static_cast<int>(encoded_.size()));
  SurfacePtr decoded(rw ? IMG_Load_RW(rw, 1) : nullptr);
  if (!decoded) debugOutput(std::string("picture does not decode: ") + IMG_GetError());
  return decoded;
}

SurfacePtr Picture::decodeCopy() const { return toArgb(decodeAsStored().get()); }

// Const because it only fills in what the encoded bytes already determine. A failure is remembered
// in undecodable_, so a broken picture is tried and reported once, not at every draw or press.
void Picture::decode() const {
  if (pixels_ || undecodable_) return;
  ++onDemandDecodes;
  takePixels(decodeCopy());
  if (!pixels_) {
    undecodable_ = true;
    return;
  }
  // Made now, while the pixels are there, so that a press after their release needs no new decode.
  if (needsPressCells()) takePressCells(pressCellsFrom(*pixels_));
}

void Picture::takePixels(SurfacePtr argb) const {
  // Counts the change before pixels_ is replaced: dropping a surface of 4000 bytes adds -4000. The
  // pixel size is kept when the pixels go.
  pixelBytesHeld += bytesOf(argb) - bytesOf(pixels_);
  pixels_ = std::move(argb);
  if (pixels_) takePixelSize(pixels_->w, pixels_->h);
}

void Picture::takePixelSize(int width, int height) const {
  pixelWidth_ = width;
  pixelHeight_ = height;
  // A declared size wins; if either side is missing, both come from the pixels. 200 x 100 pixels
  // at a scale of 2 give 100 x 50 units.
  if (width_ <= 0 || height_ <= 0) {
    width_ = pixelWidth_ / declaredPixelScale_;
    height_ = pixelHeight_ / declaredPixelScale_;
  }
}

// Presses of a picture that releases its pixels must not decode it again: its alpha becomes a
// press mask of one cell per design unit.
Picture::PressCells Picture::pressCellsFrom(const SDL_Surface& decoded) const {
  PressCells out;
  if (width_ <= 0 || height_ <= 0 || decoded.w <= 0 || decoded.h <= 0) return out;
  out.width = std::max(1, static_cast<int>(std::ceil(width_)));
  out.height = std::max(1, static_cast<int>(std::ceil(height_)));
  out.cells.resize(static_cast<std::size_t>(out.width) * out.height);
  for (int y = 0; y < out.height; ++y) {
    // Samples the pixel under the middle of each cell: with 200 pixels over 100 cells, cell 0
    // reads pixel 1 and cell 99 reads pixel 199.
    const int py = std::min(decoded.h - 1, static_cast<int>((y + 0.5) * decoded.h / out.height));
    for (int x = 0; x < out.width; ++x) {
      const int px = std::min(decoded.w - 1, static_cast<int>((x + 0.5) * decoded.w / out.width));
      out.cells[static_cast<std::size_t>(y) * out.width + x] = (pixelAt(&decoded, px, py) >> 24) >= 128;
    }
  }
  return out;
}

void Picture::takePressCells(PressCells cells) const {
  // A mask that is already there, such as one from setHitMask, is not replaced by the picture's
  // own alpha.
  if (!hitMask_.empty() || cells.cells.empty()) return;
  hitMask_ = std::move(cells.cells);
  hitMaskWidth_ = cells.width;
  hitMaskHeight_ = cells.height;
}

// The surface belongs to the picture and lasts until its pixels are dropped or replaced. Null when
// the picture does not decode.
const SDL_Surface* Picture::pixels() const {
  decode();
  return pixels_.get();
}

void Picture::releasePixels() const {
  // Without encoded bytes the pixels could not be made again, so such a picture keeps them.
  if (!encoded_.empty() && !keepsPixels_) takePixels(nullptr);
}

void Picture::rest() const {
  if (keepsPixels_) takePixels(nullptr);
}

void Picture::wake(SurfacePtr argb) const {
  // The surface must be ARGB already, since it is stored without conversion. It is ignored unless
  // the picture is resting.
  if (resting() && argb) takePixels(std::move(argb));
}

std::uint64_t Picture::decodedBytesHeld() { return static_cast<std::uint64_t>(pixelBytesHeld.load()); }

int Picture::pixelWidth() const {
  // 0 means not known yet. An undecodable picture stays at 0, and decode returns at once for it.
  if (pixelWidth_ == 0) decode();
  return pixelWidth_;
}

int Picture::pixelHeight() const {
  if (pixelHeight_ == 0) decode();
  return pixelHeight_;
}

// Pixels per design unit: 200 pixels over a width of 100 give 2. 0 when there is no width to
// divide by.
double Picture::pixelScaleX() const { return width_ > 0 ? pixelWidth() / width_ : 0; }

double Picture::pixelScaleY() const { return height_ > 0 ? pixelHeight() / height_ : 0; }

// Replaces any earlier mask; a null surface leaves none, and presses then follow the alpha. The
// mask may have a different size from the picture, since maskHits scales.
void Picture::setHitMask(SurfacePtr mask) {
  hitMask_.clear();
  hitMaskWidth_ = hitMaskHeight_ = 0;
  SurfacePtr argb = toArgb(mask.get());
  if (!argb) return;
  hitMaskWidth_ = argb->w;
  hitMaskHeight_ = argb->h;
  hitMask_.resize(static_cast<std::size_t>(argb->w) * argb->h);
  for (int y = 0; y < argb->h; ++y) {
    for (int x = 0; x < argb->w; ++x) {
      const Uint32 px = pixelAt(argb.get(), x, y);
      const unsigned a = px >> 24, r = (px >> 16) & 255, g = (px >> 8) & 255, b = px & 255;
      // Brightness weighted by alpha: white at alpha 128 gives 128 and counts as a hit, grey 200
      // at the same alpha gives 100 and does not.
      const unsigned light = (r + g + b) / 3 * a / 255;
      hitMask_[static_cast<std::size_t>(y) * argb->w + x] = light >= 128;
    }
  }
}

// Needs a mask, and a point that hitsAt has found inside the picture. With 50 cells over a width
// of 100, u = 99.9 falls in cell 49; the min guards the last cell against rounding.
bool Picture::maskHits(double u, double v) const {
  const int x = std::min(hitMaskWidth_ - 1, static_cast<int>(u * hitMaskWidth_ / width_));
  const int y = std::min(hitMaskHeight_ - 1, static_cast<int>(v * hitMaskHeight_ / height_));
  return hitMask_[static_cast<std::size_t>(y) * hitMaskWidth_ + x];
}

bool Picture::hitsAt(Point local) const {
  const double u = local.x - origin_.x, v = local.y - origin_.y;
  // The right and bottom edges are outside. A picture with no size always ends here, so the
  // divisions below never meet a zero width or height.
  if (u < 0 || v < 0 || u >= width_ || v >= height_) return false;
  if (!hitMask_.empty()) return maskHits(u, v);
  const SDL_Surface* s = pixels();
  if (!hitMask_.empty()) return maskHits(u, v);  // made by that first decode
  if (!s) return false;
  const int x = std::min(s->w - 1, static_cast<int>(u * s->w / width_));
  const int y = std::min(s->h - 1, static_cast<int>(v * s->h / height_));
  return (pixelAt(s, x, y) >> 24) >= 128;
}

}  // namespace rt
