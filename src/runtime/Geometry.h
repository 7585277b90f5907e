#pragma once
#include <algorithm>
#include <cmath>
#include <numbers>

namespace rt {

struct Point {
  double x = 0;
  double y = 0;
};

// Pixels per window coordinate (above 1 on high-density screens), which turns mouse positions,
// given in window coordinates, into the stage's pixels.
struct PixelDensity {
  double x = 1;
  double y = 1;

  // A window of no size yet (minimised, being made) maps one to one.
  static PixelDensity between(int pointsWide, int pointsHigh, int pixelsWide, int pixelsHigh) {
    return {pointsWide > 0 ? static_cast<double>(pixelsWide) / pointsWide : 1,
            pointsHigh > 0 ? static_cast<double>(pixelsHigh) / pointsHigh : 1};
  }
  Point toPixels(Point windowPoint) const { return {windowPoint.x * x, windowPoint.y * y}; }
};

struct Rect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  bool isEmpty() const { return width <= 0 || height <= 0; }
  double right() const { return x + width; }
  double bottom() const { return y + height; }
  bool contains(Point p) const { return p.x >= x && p.x < right() && p.y >= y && p.y < bottom(); }
  // The smallest rectangle holding both; an empty rectangle adds nothing.
  Rect united(const Rect& o) const {
    if (o.isEmpty()) return *this;
    if (isEmpty()) return o;
    const double l = std::min(x, o.x), t = std::min(y, o.y);
    return {l, t, std::max(right(), o.right()) - l, std::max(bottom(), o.bottom()) - t};
  }
};

// 2D affine transform: x' = a x + c y + tx, y' = b x + d y + ty.
struct Matrix {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Matrix fromTransform(double x, double y, double scaleX, double scaleY, double rotationDeg) {
    const double r = rotationDeg * std::numbers::pi / 180.0;
    const double cs = std::cos(r), sn = std::sin(r);
    return {cs * scaleX, sn * scaleX, -sn * scaleY, cs * scaleY, x, y};
  }

  Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }

  // (this * o) applies o first, then this.
  Matrix operator*(const Matrix& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
            a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }

  double determinant() const { return a * d - b * c; }

  Matrix inverted() const {
    const double det = determinant();
    if (det == 0) return {0, 0, 0, 0, 0, 0};
    return {d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
  }

  // Axis-aligned bounds of a transformed rectangle.
  Rect applyToRect(const Rect& r) const {
    const Point p[4] = {apply({r.x, r.y}), apply({r.right(), r.y}), apply({r.x, r.bottom()}),
                        apply({r.right(), r.bottom()})};
    double l = p[0].x, t = p[0].y, rr = p[0].x, bb = p[0].y;
    for (const auto& q : p) {
      l = std::min(l, q.x);
      t = std::min(t, q.y);
      rr = std::max(rr, q.x);
      bb = std::max(bb, q.y);
    }
    return {l, t, rr - l, bb - t};
  }

  // Scale factors along the axes, as seen on screen.
  // Not std::hypot, which guards against overflows no transform comes near, at several times the cost.
  double scaleXAbs() const { return std::sqrt(a * a + b * b); }
  double scaleYAbs() const { return std::sqrt(c * c + d * d); }
};

}  // namespace rt
