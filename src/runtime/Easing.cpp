/*
 * Maps linear tween progress to eased progress with one closed formula per curve; t is not clamped
 * here.
 */
#include "runtime/Easing.h"

#include <cmath>
#include <numbers>

namespace rt {

double Easing::apply(double t) const {
  switch (kind) {
    case Kind::Linear:
      return t;
    case Kind::QuadOut:
      return -t * (t - 2);
    case Kind::BackOut: {
      // Passes 1 before settling: with the default param, t = 0.5 gives about 1.088. BackIn
      // mirrors this, dipping to about -0.088.
      const double u = t - 1;
      return u * u * ((param + 1) * u + param) + 1;
    }
    case Kind::BackIn:
      return t * t * ((param + 1) * t - param);
    case Kind::SineIn:
      return 1 - std::cos(t * std::numbers::pi / 2);
    case Kind::QuintOut: {
      const double u = t - 1;
      return u * u * u * u * u + 1;
    }
    case Kind::QuadIn:
      return t * t;
    case Kind::SineInOut:
      return (1 - std::cos(t * std::numbers::pi)) / 2;
  }
  return t;
}

}  // namespace rt
