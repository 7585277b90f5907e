#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/DisplayObject.h"
#include "runtime/Random.h"

// Stateless routines of the interface kit: scaling, random, clamping, interpolation,
// zero-filled numbers and plane geometry.
class PavikFunctions {
 public:
  // Factor for a w x h area in a W x H box: fit false covers the box, fit true fits inside it.
  static double getResizedScale(double w, double h, double W, double H, bool fit);
  // Resizes an object in place, keeping its aspect ratio, to cover or fit inside a W x H box.
  static void displayObjectResize(rt::DisplayObject& object, double W, double H, bool fit);

  // Every whole number from min to max, both included, equally likely.
  static std::int32_t randomInteger(std::int32_t min, std::int32_t max);
  // A new list with the same items in random order (Fisher-Yates from the last index down).
  template <class T>
  static std::vector<T> randomizeArray(const std::vector<T>& list) {
    std::vector<T> out = list;
    for (std::size_t i = out.size(); i-- > 1;) {
      const auto j = static_cast<std::size_t>(rt::Random::fraction() * static_cast<double>(i + 1));
      std::swap(out[i], out[j]);
    }
    return out;
  }

  // v limited to [min, max]; NaN stays NaN; with min above max the result is min.
  static double getLimitedValue(double v, double min, double max);
  // Where v lies between a and b, as a fraction limited to [0, 1].
  static double getPercent(double v, double a, double b);
  // a + (b - a) t, unlimited.
  static double getProportionalValue(double t, double a, double b);
  static double map(double v, double inA, double inB, double outA, double outB, bool limit = true);

  // n in decimal with zeros in front up to `width` digits; longer numbers are not cut, fractions
  // are dropped and a negative number shows its sign before the padded digits.
  static std::string fullInt(double n, int width);

  static double distanciaCartesiana(double x1, double y1, double x2, double y2);
  // Clockwise degrees from the positive x axis with y pointing up: (1, 0) gives 360, (0, 1) 270.
  static double angulo(double dx, double dy);
};
