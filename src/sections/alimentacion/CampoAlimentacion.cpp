#include "sections/alimentacion/CampoAlimentacion.h"

#include <algorithm>

#include "sections/alimentacion/elements/AlimentoAlimentacionMC.h"
#include "shell/Globals.h"

namespace {
constexpr double CENTRE_X = Globals::DEFAULT_WIDTH / 2;
constexpr double CENTRE_Y = Globals::DEFAULT_HEIGHT / 2;
constexpr double HALF_FOOD = AlimentoAlimentacionMC::ANCHO_ALIMENTO / 2;
constexpr double HEADER = Globals::HEADER_HEIGHT;

// The game's height, in its own units, from the header down to the frog's feet when the band of
// the foods' centres has its least height and a food at either end stays off the header and the frog.
constexpr double WIDE_FIELD = HALF_FOOD + CampoAlimentacion::MIN_BANDA + HALF_FOOD +
                              (CampoAlimentacion::FROG_FROM_BOTTOM - CampoAlimentacion::FROG_TOP);
}  // namespace

CampoAlimentacion CampoAlimentacion::forVisible(double width, double height) {
  CampoAlimentacion c;
  c.wide = height < Globals::DEFAULT_HEIGHT;
  if (c.wide) c.scale = std::min(1.0, (height - HEADER) / WIDE_FIELD);
  const double w = width / c.scale, h = height / c.scale;
  c.left = CENTRE_X - w / 2;
  c.right = CENTRE_X + w / 2;
  c.top = CENTRE_Y - h / 2;
  c.bottom = CENTRE_Y + h / 2;
  c.fieldTop = c.top + HEADER / c.scale;
  c.frog = {CENTRE_X - BOCA_X, c.bottom - FROG_FROM_BOTTOM};
  c.fieldBottom = c.wide ? c.frog.y + FROG_TOP : c.bottom - FIELD_BOTTOM_MARGIN;
  c.bonusScale = 1 / c.scale;
  c.bonus = {c.left + BONUS_FROM_LEFT / c.scale, c.bottom - BONUS_FROM_BOTTOM / c.scale};
  c.timer = c.wide ? rt::Point{c.right - TIMER_LOW_FROM_RIGHT, c.bottom - TIMER_LOW_FROM_BOTTOM}
                   : rt::Point{c.right - TIMER_FROM_RIGHT, c.top + TIMER_FROM_TOP};
  return c;
}

rt::Point CampoAlimentacion::origin() const { return {CENTRE_X * (1 - scale), CENTRE_Y * (1 - scale)}; }

double CampoAlimentacion::foodTop() const { return fieldTop + HALF_FOOD; }
double CampoAlimentacion::foodBottom() const { return fieldBottom - HALF_FOOD; }
double CampoAlimentacion::foodLeft() const { return left - HALF_FOOD; }
double CampoAlimentacion::foodRight() const { return right + HALF_FOOD; }
