/*
 * Draws a random food, flies it across the field and, once eaten, shrinks it into the frog's
 * mouth. init settles side, kind, speed and height; after that the owner calls nextFrame once a
 * tick, and status decides between flying and being eaten. comer switches from the first to the
 * second and there is no way back. Both paths finish in leave, whose event asks the owner to
 * remove the food.
 */
#include "sections/alimentacion/elements/AlimentoAlimentacionMC.h"

#include <cmath>

#include "kit/PavikFunctions.h"
#include "managers/AssetManager.h"
#include "runtime/Random.h"
#include "sections/alimentacion/JuegoAlimentacionMC.h"
#include "sections/alimentacion/events/AlimentoAlimentacionEvent.h"
#include "sections/common/GameBaseMC.h"

// init draws evenly from the chosen list and builds the clip name from the id, so a new entry
// needs a matching juego1_..._mc clip.
const std::vector<std::string> AlimentoAlimentacionMC::V_ALIMENTOS_CORRECTOS = {
    ALIMENTO_BOTELLA_KIDS, ALIMENTO_CEREALES, ALIMENTO_CHOCLO,    ALIMENTO_HUEVOS,     ALIMENTO_LECHE,
    ALIMENTO_LECHUGA,      ALIMENTO_NARANJA,  ALIMENTO_PAN,       ALIMENTO_PERA,       ALIMENTO_PESCADO,
    ALIMENTO_POLLO,        ALIMENTO_QUESO,    ALIMENTO_SANDIA,    ALIMENTO_MANDARINA,  ALIMENTO_MANZANA,
    ALIMENTO_TALLARINES,   ALIMENTO_TOMATE,   ALIMENTO_YOGUR,     ALIMENTO_ZANAHORIA};
const std::vector<std::string> AlimentoAlimentacionMC::V_ALIMENTOS_INCORRECTOS = {
    ALIMENTO_ALFAJOR, ALIMENTO_BEBIDA, ALIMENTO_CARAMELOS, ALIMENTO_GOLOSINAS,
    ALIMENTO_HAMBURGUESA, ALIMENTO_PANCHO, ALIMENTO_SNACK};

namespace {
// Back-in easing with the usual overshoot: the food draws back a little before it rushes in.
double backIn(double u) {
  constexpr double s = 1.70158;
  // Negative until u is about 0.63: at 0.5 it gives -0.088, so the food backs off and grows
  // slightly before it reaches 1 at the end.
  return u * u * ((s + 1) * u - s);
}
double quadOut(double u) { return u * (2 - u); }
std::int32_t truncated(double v) { return static_cast<std::int32_t>(std::trunc(v)); }
}  // namespace

void AlimentoAlimentacionMC::init(double p) {
  // Rounding a fraction gives 0 or 1, about half the time each; -1 flies left from the right
  // margin.
  dir_ = std::round(rt::Random::fraction()) == 1 ? -1 : 1;
  setX(dir_ == 1 ? LEFT_MARGIN : RIGHT_MARGIN);

  correcto = rt::Random::fraction() > PROBABILIDAD_INCORRECTO;
  const auto& ids = correcto ? V_ALIMENTOS_CORRECTOS : V_ALIMENTOS_INCORRECTOS;
  alimentoId_ = ids[static_cast<std::size_t>(PavikFunctions::randomInteger(0, static_cast<std::int32_t>(ids.size()) - 1))];

  animation_ = AssetManager::getMovieClip("juego1_" + alimentoId_ + "_mc", AssetManager::MACRO1_ASSETS);
  addChild(animation_);
  GameBaseMC::showFrame(*animation_, 1);

  // p of 0 gives speeds of 5 to 20 and p of 1 gives 40 to 60; at 0.5 the limits are 22.5, cut to
  // 22, and 40.
  const double lo = MAX_SPEED_MIN_SPEED_X - (MAX_SPEED_MIN_SPEED_X - MIN_SPEED_MIN_SPEED_X) * (1 - p);
  const double hi = MAX_SPEED_MAX_SPEED_X - (MAX_SPEED_MAX_SPEED_X - MIN_SPEED_MAX_SPEED_X) * (1 - p);
  const double speed = PavikFunctions::randomInteger(truncated(lo), truncated(hi));
  // Faster foods spin faster: a speed of 27 is 22/55 = 0.4 of the range, giving 5 + 35 * 0.4 = 19
  // per tick.
  const double spin = MIN_ROTATION_SPEED + (MAX_ROTATION_SPEED - MIN_ROTATION_SPEED) *
                                               PavikFunctions::getLimitedValue(
                                                   (speed - MIN_SPEED_MIN_SPEED_X) /
                                                       (MAX_SPEED_MAX_SPEED_X - MIN_SPEED_MIN_SPEED_X),
                                                   0, 1);
  speedX_ = speed * dir_;
  speedRotation_ = spin * dir_;

  setY(TOP_MARGIN + (BOTTOM_MARGIN - TOP_MARGIN) * rt::Random::fraction());
  setScale(scaleIni_);
}

void AlimentoAlimentacionMC::nextFrame() {
  if (status == STATUS_VOLANDO) {
    fly();
  } else {
    stepEating();
  }
}

void AlimentoAlimentacionMC::fly() {
  setX(x() + speedX_);
  // Just the far side is tested, and strictly, so a food standing on its starting margin isn't
  // gone.
  const bool gone = dir_ == 1 ? x() > RIGHT_MARGIN : x() < LEFT_MARGIN;
  if (gone) {
    leave();
    return;
  }
  if (animation_) animation_->setRotation(animation_->rotation() + speedRotation_);
}

void AlimentoAlimentacionMC::stepEating() {
  // While it waits its turn the food stands still, already marked as eaten, so testHit no longer
  // finds it.
  if (framesDelay_ > 0) {
    --framesDelay_;
    return;
  }
  currFr_ += 1;
  // currFr_ is a double, which keeps this from being an integer division. Over 5 frames quadOut
  // gives 0.36, 0.64, 0.84, 0.96 and 1, so the last step lands on the mouth at zero size.
  const double u = currFr_ / framesComidos_;
  const double v = bonusAnim_ ? backIn(u) : quadOut(u);
  setPosition(posComido_.x + (posDestino_.x - posComido_.x) * v, posComido_.y + (posDestino_.y - posComido_.y) * v);
  setScale(scaleIni_ * (1 - v));
  setAlpha(1 - v);
  if (currFr_ >= framesComidos_) leave();
}

bool AlimentoAlimentacionMC::testHit(rt::Point target) const {
  return status == STATUS_VOLANDO && PavikFunctions::distanciaCartesiana(target.x, target.y, x(), y()) < DISTANCE_HIT;
}

void AlimentoAlimentacionMC::comer(bool bonus, unsigned delay) {
  status = STATUS_COMIDO;
  posComido_ = {x(), y()};
  // Copied now, so a later change of layout doesn't bend a flight already begun.
  posDestino_ = JuegoAlimentacionMC::posLenguaSapo;
  bonusAnim_ = bonus;
  framesComidos_ = bonus ? FRAMES_BONUS : FRAMES_COMIDO;
  framesDelay_ = delay;
  currFr_ = 0;
}

void AlimentoAlimentacionMC::leave() {
  // The event carries a bare pointer to this food, and the handler may release it, so leave is the
  // last thing its callers do.
  AlimentoAlimentacionEvent event(AlimentoAlimentacionEvent::ON_REMOVE, this);
  dispatchEvent(event);
}
