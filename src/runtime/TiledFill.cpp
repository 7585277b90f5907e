/*
 * Turns one picture into a rectangle covered with copies of it, kept as a cached image. setPattern
 * and setSize store what to fill and drop that image; drawContent gives the cache a call to
 * rasterise, which paints the tiles with cairo at the scale asked for. Hit tests don't read the
 * image: they fold the point back onto one copy of the pattern and ask the picture. Both ways
 * start from the inverse of transform_, so a change to the mapping in one needs the same change in
 * the other.
 */
#include "runtime/TiledFill.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace rt {

namespace {
constexpr double kMaxRasterSide = 4096;

// The pattern's pixels premultiplied, as cairo wants them.
std::vector<Uint32> premultipliedPixels(const SDL_Surface& s) {
  // Rows are packed without padding, whatever the source's pitch, so the stride given to cairo is
  // w * 4.
  std::vector<Uint32> out(static_cast<std::size_t>(s.w) * s.h);
  for (int y = 0; y < s.h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const unsigned char*>(s.pixels) + y * s.pitch);
    for (int x = 0; x < s.w; ++x) {
      const Uint32 px = row[x], a = px >> 24;
      // Adding 127 rounds to the nearest value: 200 at alpha 128 gives (25600 + 127) / 255 = 100,
      // and alpha 255 leaves a channel as it was.
      const auto channel = [a](Uint32 v) { return (v * a + 127) / 255; };
      out[static_cast<std::size_t>(y) * s.w + x] =
          a << 24 | channel((px >> 16) & 255) << 16 | channel((px >> 8) & 255) << 8 | channel(px & 255);
    }
  }
  return out;
}
}  // namespace

TiledFill::TiledFill(PicturePtr pattern) : pattern_(std::move(pattern)) {}

TiledFill::~TiledFill() = default;

void TiledFill::setPattern(PicturePtr pattern) {
  pattern_ = std::move(pattern);
  cache_.invalidate();
  markChanged();
}

// Leaving out the transform or smoothing puts their defaults back instead of keeping the earlier
// values. A negative size becomes 0, which draws nothing.
void TiledFill::setSize(double width, double height, std::optional<Matrix> patternTransform, bool smoothing) {
  width_ = std::max(0.0, width);
  height_ = std::max(0.0, height);
  transform_ = patternTransform.value_or(Matrix{});
  smoothing_ = smoothing;
  cache_.invalidate();
  markChanged();
}

Point TiledFill::patternPoint(Point local) const {
  const Point p = transform_.inverted().apply(local);
  const double w = pattern_->width(), h = pattern_->height();
  // floor also folds points left of or above the origin: with w = 10, x = -3 gives -3 + 10 = 7.
  return {pattern_->origin().x + (p.x - std::floor(p.x / w) * w), pattern_->origin().y + (p.y - std::floor(p.y / h) * h)};
}

bool TiledFill::hitsContent(Point local) const {
  // The size test must come before patternPoint, which divides by the pattern's width and height.
  if (!pattern_ || pattern_->width() <= 0 || pattern_->height() <= 0) return false;
  if (!contentBounds().contains(local)) return false;
  return pattern_->hitsAt(patternPoint(local));
}

RasterImage TiledFill::rasterise(RasterScale scale) const {
  const SDL_Surface* source = pattern_ ? pattern_->pixels() : nullptr;
  if (!source || width_ <= 0 || height_ <= 0 || pattern_->width() <= 0 || pattern_->height() <= 0) return {};
  // One factor for both axes keeps the proportions: 1000 units at scale 8 would need 8000 pixels,
  // so shrink is 0.512 and that side gets 4096.
  const double shrink = std::min({1.0, kMaxRasterSide / (width_ * scale.x), kMaxRasterSide / (height_ * scale.y)});
  const double sx = scale.x * shrink, sy = scale.y * shrink;
  const int w = std::max(1, static_cast<int>(std::ceil(width_ * sx)));
  const int h = std::max(1, static_cast<int>(std::ceil(height_ * sy)));

  // cairo reads this buffer in place without copying it, so it has to outlive the tile surface.
  std::vector<Uint32> pixels = premultipliedPixels(*source);
  cairo_surface_t* tile = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels.data()),
                                                              CAIRO_FORMAT_ARGB32, source->w, source->h, source->w * 4);
  cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(target);
  cairo_scale(cr, sx, sy);
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(tile);
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
  cairo_pattern_set_filter(pattern, smoothing_ ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
  // Pattern space is the tile's pixels: local -> (inverse transform) -> design units -> pixels.
  const Matrix toPixels = Matrix{pattern_->pixelScaleX(), 0, 0, pattern_->pixelScaleY(), 0, 0} * transform_.inverted();
  cairo_matrix_t m{toPixels.a, toPixels.b, toPixels.c, toPixels.d, toPixels.tx, toPixels.ty};
  cairo_pattern_set_matrix(pattern, &m);
  cairo_set_source(cr, pattern);
  // Every pixel whole, the last ones too: the image is drawn over the exact rectangle, so a fill
  // meeting another shares its edge instead of leaving a part-covered pixel between them.
  cairo_paint(cr);
  cairo_pattern_destroy(pattern);
  cairo_destroy(cr);
  // Finishes pending drawing before the bytes are read directly.
  cairo_surface_flush(target);
  RasterImage image;
  if (cairo_surface_status(target) == CAIRO_STATUS_SUCCESS) {
    image.surface = fromPremultiplied(cairo_image_surface_get_data(target), w, h, cairo_image_surface_get_stride(target));
  }
  cairo_surface_destroy(target);
  cairo_surface_destroy(tile);
  pattern_->releasePixels();
  // The real pixels per unit after rounding up: 100.5 units at scale 1 take 101 pixels, so scaleX
  // is 101 / 100.5.
  image.scaleX = w / width_;
  image.scaleY = h / height_;
  return image;
}

void TiledFill::drawContent(RenderContext& ctx, const Matrix& toScreen, double alpha) {
  ctx.drawCached(cache_, [this](RasterScale s) { return rasterise(s); }, toScreen, alpha, smoothing_);
}

}  // namespace rt
