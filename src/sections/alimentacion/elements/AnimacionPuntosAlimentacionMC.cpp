/*
 * Shows one frame more of a clip on each nextFrame call and, on the call that finds the last frame
 * already showing, dispatches ON_REMOVE with itself instead of advancing.
 */
#include "sections/alimentacion/elements/AnimacionPuntosAlimentacionMC.h"

#include "sections/alimentacion/events/AnimacionPuntosEvent.h"
#include "sections/common/GameBaseMC.h"

// It never takes a press meant for the field.
AnimacionPuntosAlimentacionMC::AnimacionPuntosAlimentacionMC() {
  setMouseEnabled(false);
  setMouseChildren(false);
}

void AnimacionPuntosAlimentacionMC::onConstructed() { GameBaseMC::showFrame(*this, 1); }

void AnimacionPuntosAlimentacionMC::nextFrame() {
  if (currentFrame() < totalFrames()) {
    GameBaseMC::showFrame(*this, currentFrame() + 1);
    return;
  }
  AnimacionPuntosEvent event(AnimacionPuntosEvent::ON_REMOVE, this);
  dispatchEvent(event);
}

// A clip without a name is not praise.
bool AnimacionPuntosAlimentacionMC::isPraise() const { return !name().empty() && name() != ANIM_PUNTOS; }

