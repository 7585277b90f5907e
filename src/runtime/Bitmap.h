#pragma once
#include "runtime/DisplayObject.h"
#include "runtime/Picture.h"
#include "runtime/RenderContext.h"

namespace rt {

// A light view of a shared picture: many bitmaps may show one picture. Drawn over the picture's
// design rectangle (a picture made at twice the design size draws at its design size); shown
// unscaled and unrotated it lands on whole pixels.
class Bitmap : public DisplayObject {
 public:
  explicit Bitmap(PicturePtr picture = nullptr);
  ~Bitmap() override;

  const PicturePtr& picture() const { return picture_; }
  void setPicture(PicturePtr picture);
  // Filtered when scaled or rotated; off: nearest pixels. Starts as the picture says.
  bool smoothing() const { return smoothing_; }
  void setSmoothing(bool on);
  // Flipped left-to-right within its own rectangle (the bounds do not move).
  bool mirrored() const { return mirrored_; }
  void setMirrored(bool on);

  Rect contentBounds() const override;
  bool hitsContent(Point local) const override;
  void drawContent(RenderContext& ctx, const Matrix& toScreen, double alpha) override;

 private:
  PicturePtr picture_;
  bool smoothing_ = true;
  bool mirrored_ = false;
  RasterScale lastScale_{-1, -1};
};

using BitmapPtr = std::shared_ptr<Bitmap>;

}  // namespace rt
