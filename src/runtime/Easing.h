#pragma once

namespace rt {

// The easing curves the game uses; `param` is the overshoot of the back curves.
struct Easing {
  enum class Kind { Linear, QuadOut, BackOut, BackIn, SineIn, QuintOut, QuadIn, SineInOut };
  Kind kind = Kind::QuadOut;
  double param = 1.70158;

  static Easing linear() { return {Kind::Linear}; }
  static Easing quadOut() { return {Kind::QuadOut}; }
  static Easing backOut(double overshoot = 1.70158) { return {Kind::BackOut, overshoot}; }
  static Easing backIn(double overshoot = 1.70158) { return {Kind::BackIn, overshoot}; }
  static Easing sineIn() { return {Kind::SineIn}; }
  static Easing quintOut() { return {Kind::QuintOut}; }
  static Easing quadIn() { return {Kind::QuadIn}; }
  static Easing sineInOut() { return {Kind::SineInOut}; }

  // Eased progress for linear progress t in [0, 1]; 0 maps to 0 and 1 to 1.
  double apply(double t) const;
};

}  // namespace rt
