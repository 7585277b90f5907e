#pragma once
#include <optional>
#include <string_view>
#include <vector>

#include "runtime/Color.h"
#include "runtime/DisplayObject.h"
#include "runtime/RenderContext.h"

namespace rt {

// How an item of a shape is painted. No fill and no stroke: the item draws nothing and takes no presses.
struct ShapeStyle {
  std::optional<Color> fill;
  double fillAlpha = 1;
  std::optional<Color> stroke;
  double strokeAlpha = 1;
  double strokeWidth = 0;
};

// One absolute path command: 'M' x y, 'L' x y, 'C' x1 y1 x2 y2 x y, 'Q' x1 y1 x y, 'Z'.
struct PathCommand {
  char op = 'M';
  double v[6] = {};
};

struct ShapeItem {
  enum class Kind { Rect, Ellipse, Path };
  Kind kind = Kind::Rect;
  Rect box;            // rectangles and ellipses
  double radius = 0;   // corner radius of rectangles
  std::vector<PathCommand> path;
  ShapeStyle style;
};

// Vector drawing done by code or from a package definition, rasterised by cairo at the scale it
// is shown and kept until it changes. It takes presses inside its filled areas whatever their
// alpha (a fill of alpha 0 is an invisible hit zone), and on its strokes.
class Shape : public DisplayObject {
 public:
  Shape();
  ~Shape() override;

  void addRect(const Rect& box, const ShapeStyle& style, double radius = 0);
  void addEllipse(const Rect& box, const ShapeStyle& style);
  // Absolute commands "M x y L x y C x1 y1 x2 y2 x y Q x1 y1 x y Z"; returns false and adds
  // nothing when the text is malformed.
  bool addPath(std::string_view svgPath, const ShapeStyle& style);
  void addItem(ShapeItem item);
  void clear();
  const std::vector<ShapeItem>& items() const { return items_; }

  // The rectangle and its corners' radius when the whole drawing is one opaque filled rectangle
  // without stroke (the renderer clips to such a mask with clip rectangles).
  struct FilledRect {
    Rect box;
    double radius = 0;
  };
  std::optional<FilledRect> filledRect() const;

  static std::optional<std::vector<PathCommand>> parsePath(std::string_view svgPath);

  Rect contentBounds() const override;
  bool hitsContent(Point local) const override;
  void drawContent(RenderContext& ctx, const Matrix& toScreen, double alpha) override;

  // Images produced so far (tests check the raster is kept between frames).
  std::uint64_t rasterisations() const { return cache_.productions(); }

 private:
  void changed();
  RasterImage rasterise(RasterScale scale) const;

  std::vector<ShapeItem> items_;
  mutable std::optional<Rect> bounds_;
  CachedSurface cache_;
};

using ShapePtr = std::shared_ptr<Shape>;

}  // namespace rt
