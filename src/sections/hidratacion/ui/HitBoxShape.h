#pragma once
#include <memory>

#include "runtime/Color.h"
#include "runtime/Geometry.h"
#include "runtime/Shape.h"

// The half-transparent boxes a debug build draws over what counts in a collision.
namespace hitbox {
inline constexpr rt::Color RED{230, 30, 30};
inline constexpr rt::Color GREEN{30, 200, 60};
inline constexpr double ALPHA = 0.5;
}  // namespace hitbox

inline std::shared_ptr<rt::Shape> hitBoxShape(const rt::Rect& box, rt::Color color) {
  auto shape = std::make_shared<rt::Shape>();
  rt::ShapeStyle style;
  style.fill = color;
  style.fillAlpha = hitbox::ALPHA;
  shape->addRect(box, style);
  shape->setMouseEnabled(false);
  return shape;
}
