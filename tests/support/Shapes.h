#pragma once
// Plain filled shapes for the drawing tests.
#include <SDL.h>

#include <memory>

#include "runtime/Shape.h"

namespace testsupport {

// A fill of the colour's low 24 bits (0xRRGGBB); higher bits are ignored.
inline rt::ShapeStyle filled(Uint32 rgb, double alpha = 1) {
  rt::ShapeStyle s;
  s.fill = rt::Color::fromRgb(rgb & 0xFFFFFF);
  s.fillAlpha = alpha;
  return s;
}

inline rt::ShapePtr rect(double x, double y, double w, double h, Uint32 rgb, double radius = 0) {
  auto s = std::make_shared<rt::Shape>();
  s->addRect({0, 0, w, h}, filled(rgb), radius);
  s->setPosition(x, y);
  return s;
}

inline rt::ShapePtr ellipse(double x, double y, double w, double h, Uint32 rgb, double alpha = 1) {
  auto s = std::make_shared<rt::Shape>();
  s->addEllipse({0, 0, w, h}, filled(rgb, alpha));
  s->setPosition(x, y);
  return s;
}

}  // namespace testsupport
