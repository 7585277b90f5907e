/*
 * Shows a shared picture within its own bounds, passing smoothing and mirroring along with each
 * draw. Setters mark the object changed only when a value really differs, so repeating a call
 * causes no redraw.
 */
#include "runtime/Bitmap.h"

#include <cmath>

#include "runtime/RenderContext.h"

namespace rt {

Bitmap::Bitmap(PicturePtr picture) { setPicture(std::move(picture)); }

Bitmap::~Bitmap() = default;

void Bitmap::setPicture(PicturePtr picture) {
  if (picture == picture_) return;
  picture_ = std::move(picture);
  // Replaces whatever setSmoothing chose before; a null picture leaves the setting as it was.
  if (picture_) smoothing_ = picture_->smoothing();
  markChanged();
}

void Bitmap::setSmoothing(bool on) {
  if (on == smoothing_) return;
  smoothing_ = on;
  markChanged();
}

void Bitmap::setMirrored(bool on) {
  if (on == mirrored_) return;
  mirrored_ = on;
  markChanged();
}

Rect Bitmap::contentBounds() const { return picture_ ? picture_->bounds() : Rect{}; }

bool Bitmap::hitsContent(Point local) const {
  if (!picture_) return false;
  if (mirrored_) {
    const Rect b = picture_->bounds();
    // Bounds do not move, so the point is flipped instead: between edges 10 and 50, x 15 looks up
    // 45.
    local.x = b.x + b.right() - local.x;
  }
  return picture_->hitsAt(local);
}

void Bitmap::drawContent(RenderContext& ctx, const Matrix& toScreen, double alpha) {
  if (!picture_) return;
  const RasterScale scale{toScreen.scaleXAbs(), toScreen.scaleYAbs()};
  // While the scale on screen changes from frame to frame, nearby textures are reused.
  const bool steady = lastScale_.x < 0 || (std::abs(scale.x - lastScale_.x) < 1e-9 && std::abs(scale.y - lastScale_.y) < 1e-9);
  ctx.drawPicture(*picture_, picture_->bounds(), toScreen, alpha, smoothing_, mirrored_, steady);
  // A measuring pass draws nothing to compare the next scale with.
  if (!ctx.measuring()) lastScale_ = scale;
}

}  // namespace rt
