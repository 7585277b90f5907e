#pragma once
#include <optional>

#include "runtime/DisplayObject.h"
#include "runtime/Picture.h"
#include "runtime/RenderContext.h"

namespace rt {

// A rectangle filled with a picture repeated in both directions from this object's origin,
// through an optional transform of the pattern. Rasterised once for the scale it is shown at and
// then only moved.
class TiledFill : public DisplayObject {
 public:
  explicit TiledFill(PicturePtr pattern = nullptr);
  ~TiledFill() override;

  void setPattern(PicturePtr pattern);
  const PicturePtr& pattern() const { return pattern_; }
  // Fills (0, 0)-(width, height) of this object's space; replaces what it filled before.
  void setSize(double width, double height, std::optional<Matrix> patternTransform = std::nullopt,
               bool smoothing = true);
  double fillWidth() const { return width_; }
  double fillHeight() const { return height_; }

  Rect contentBounds() const override { return {0, 0, width_, height_}; }
  bool hitsContent(Point local) const override;
  void drawContent(RenderContext& ctx, const Matrix& toScreen, double alpha) override;

  std::uint64_t rasterisations() const { return cache_.productions(); }

 private:
  // Where a point of this object's space falls on the unrepeated pattern (design units).
  Point patternPoint(Point local) const;
  RasterImage rasterise(RasterScale scale) const;

  PicturePtr pattern_;
  double width_ = 0, height_ = 0;
  Matrix transform_;
  bool smoothing_ = true;
  CachedSurface cache_;
};

using TiledFillPtr = std::shared_ptr<TiledFill>;

}  // namespace rt
