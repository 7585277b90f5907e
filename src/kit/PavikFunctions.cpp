/*
 * Calculations on numbers, plus one routine that resizes a display object. getPercent() and map()
 * rest on getLimitedValue(), which lets NaN through, so NaN input gives NaN there too. Of the
 * functions here only randomInteger() draws on something besides its arguments.
 */
#include "kit/PavikFunctions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

double PavikFunctions::getResizedScale(double w, double h, double W, double H, bool fit) {
  // A 200 x 100 area in a 100 x 100 box gives 0.5 with fit, from the width, and 1 without, from
  // the height.
  if (fit) return w / h >= W / H ? W / w : H / h;
  return W / H >= w / h ? W / w : H / h;
}

void PavikFunctions::displayObjectResize(rt::DisplayObject& object, double W, double H, bool fit) {
  const double width = object.width();
  const double height = object.height();
  // An object without size has no ratio to keep, and the divisions below would be by zero.
  if (width <= 0 || height <= 0) return;
  const double a = W / H;
  const double b = width / height;
  if (a == b) {
    object.setWidth(W);
    object.setHeight(H);
    return;
  }
  // With fit, a 200 x 100 object in a 100 x 100 box has b = 2 above a = 1, so the width is matched
  // and it becomes 100 x 50.
  const bool matchWidth = fit ? b > a : a > b;
  if (matchWidth) {
    object.setHeight(height * W / width);
    object.setWidth(W);
  } else {
    object.setWidth(width * H / height);
    object.setHeight(H);
  }
}

std::int32_t PavikFunctions::randomInteger(std::int32_t min, std::int32_t max) {
  // Worked out in double because the span of the full int32 range would overflow an int32. From 1
  // to 6 the span is 6, and a fraction below 1 keeps the result at 6 or less.
  const double span = static_cast<double>(max) - static_cast<double>(min) + 1.0;
  return static_cast<std::int32_t>(std::floor(static_cast<double>(min) + rt::Random::fraction() * span));
}

double PavikFunctions::getLimitedValue(double v, double min, double max) {
  // Comparisons with NaN are false, so without this line NaN would come out as max.
  if (std::isnan(v)) return v;
  return std::max(min, std::min(max, v));
}

double PavikFunctions::getPercent(double v, double a, double b) { return getLimitedValue((v - a) / (b - a), 0, 1); }

double PavikFunctions::getProportionalValue(double t, double a, double b) { return a + (b - a) * t; }

double PavikFunctions::map(double v, double inA, double inB, double outA, double outB, bool limit) {
  // The input range may run downwards, so its ends are put in order first: 12 on a range from 10
  // to 0 is limited to 10.
  if (limit) v = getLimitedValue(v, std::min(inA, inB), std::max(inA, inB));
  return outA + (outB - outA) * (v - inA) / (inB - inA);
}

std::string PavikFunctions::fullInt(double n, int width) {
  // Scores are whole numbers of zero or more; anything that is not a finite number shows as 0.
  constexpr double kLargest = 1e15;
  // The clamp keeps the value within what the cast to long long below can hold.
  const double whole = std::isfinite(n) ? std::trunc(std::clamp(n, -kLargest, kLargest)) : 0;
  // A negative number keeps its sign in front of the padded digits ("-00005", never "000-5").
  const std::string sign = whole < 0 ? "-" : "";
  const std::string digits = std::to_string(static_cast<long long>(std::fabs(whole)));
  // For 42 and a width of 5, three zeros are missing, which gives "00042".
  const int missing = width - static_cast<int>(digits.size());
  return sign + (missing > 0 ? std::string(static_cast<std::size_t>(missing), '0') + digits : digits);
}

double PavikFunctions::distanciaCartesiana(double x1, double y1, double x2, double y2) {
  return std::sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2));
}

double PavikFunctions::angulo(double dx, double dy) {
  if (dx == 0 && dy == 0) return 0;
  const double t = std::atan2(dy, dx) * 180.0 / std::numbers::pi;
  // atan2 counts the other way round, so the sign is turned: (0, -1) comes as -90 and becomes 90.
  return t < 0 ? -t : 360.0 - t;
}
