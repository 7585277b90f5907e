#pragma once
#include "runtime/Geometry.h"

// Where the feeding game's parts go, in the game's own units, for a visible region of the
// 1024 x 768 design. Up to the design's height the game keeps its own size and places. A display
// wider than the design shows less of its height: there the game shrinks about the screen's
// centre, so that the foods keep a band of fair height between the header and the frog's head,
// and the shot clock moves down beside the frog, out of the foods' way. The bonus bar, a button,
// keeps its size on the screen.
class CampoAlimentacion {
 public:
  // The Part's field ends this far above the visible bottom, where the frog and the bonus bar sit.
  static constexpr double FIELD_BOTTOM_MARGIN = 200;
  static constexpr double FROG_FROM_BOTTOM = 300;
  // The frog's highest drawn point below its origin while it plays: its head leans over it when
  // it aims far to a side.
  static constexpr double FROG_TOP = -11;
  // The frog's mouth from its origin.
  static constexpr double BOCA_X = 169;
  static constexpr double BOCA_Y = 147;
  static constexpr double BONUS_FROM_LEFT = 28;
  static constexpr double BONUS_FROM_BOTTOM = 150;
  static constexpr double TIMER_FROM_RIGHT = 163;
  static constexpr double TIMER_FROM_TOP = 100;
  // On a wide display the clock stands this far from the visible right and bottom: its opening
  // swell stays on the screen and clear of the field.
  static constexpr double TIMER_LOW_FROM_RIGHT = 180;
  static constexpr double TIMER_LOW_FROM_BOTTOM = 200;
  // The least height of the band the foods' centres fly in on a wide display.
  static constexpr double MIN_BANDA = 250;

  // For the visible region `width` x `height` of the design, centred on it.
  static CampoAlimentacion forVisible(double width, double height);

  bool wide = false;
  // The game's scale in its screen, about the design's centre.
  double scale = 1;
  // The visible edges in the game's units.
  double left = 0, right = 0, top = 0, bottom = 0;
  // The tap area's top and bottom; on a wide display it also spans the visible width.
  double fieldTop = 0, fieldBottom = 0;
  rt::Point frog;
  rt::Point bonus;
  double bonusScale = 1;
  rt::Point timer;

  // Where the game's origin sits in its screen.
  rt::Point origin() const;
  rt::Point mouth() const { return {frog.x + BOCA_X, frog.y + BOCA_Y}; }
  // The bounds of the foods' centres: half a food inside the field, half a food beyond the sides.
  double foodTop() const;
  double foodBottom() const;
  double foodLeft() const;
  double foodRight() const;
  // The visible part of the field below the header, where points and praise must show whole.
  rt::Rect shown() const { return {left, fieldTop, right - left, bottom - fieldTop}; }
};
