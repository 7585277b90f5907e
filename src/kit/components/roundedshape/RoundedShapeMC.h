#pragma once
#include "runtime/Color.h"
#include "runtime/Shape.h"

// A filled rectangle with rounded corners, drawn by code; mostly used as a clipping window.
class RoundedShapeMC : public rt::Shape {
 public:
  rt::Color bgColor{255, 255, 255};

  // Replaces any earlier drawing with one opaque width x height rectangle at the origin whose
  // corners are rounded by an ellipse `corner` units across (a radius of corner / 2).
  void drawShape(double width = 100, double height = 100, double corner = 10);
};
