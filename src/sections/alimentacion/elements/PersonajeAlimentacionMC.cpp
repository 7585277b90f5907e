/*
 * Runs the frog as a small state machine in which status decides what each nextFrame() does and
 * putAnimation() swaps the clip shown. A shot steps the tongue alongside the clip and sends
 * ON_DISPARO_IN on arrival; the listener may change status and clip during that call. When a
 * fidget, shot or error clip finishes, the frog falls back to idle.
 */
#include "sections/alimentacion/elements/PersonajeAlimentacionMC.h"

#include "managers/AssetManager.h"
#include "sections/alimentacion/events/PersonajeAlimentacionEvent.h"
#include "sections/common/GameBaseMC.h"

void PersonajeAlimentacionMC::init() { goIdle(); }

void PersonajeAlimentacionMC::restart() { goIdle(); }

bool PersonajeAlimentacionMC::puedeDisparar() const {
  if (status == STATUS_REPOSO || status == STATUS_INACTIVO) return true;
  // During a shot the next one is allowed from tongue frame 5 on. The tongue keeps its last frame
  // when it hides, so the answer stays true until the clip ends.
  return status == STATUS_DISPARANDO && lengua && lengua->frame() > PersonajeAlimentacionLenguaMC::FRAME_IN;
}

void PersonajeAlimentacionMC::disparar(const std::string& animation, rt::Point target) {
  status = STATUS_DISPARANDO;
  putAnimation(animation);
  if (!lengua) return;
  lengua->dest = target;
  lengua->show();
}

void PersonajeAlimentacionMC::playError() {
  status = STATUS_ERROR;
  putAnimation(ANIMACION_ERROR);
}

void PersonajeAlimentacionMC::playEnd() {
  if (lengua) lengua->hide();
  status = STATUS_ENDING;
  putAnimation(ANIMACION_PIERDE);
}

void PersonajeAlimentacionMC::goIdle() {
  if (lengua) lengua->hide();
  status = STATUS_REPOSO;
  putAnimation(ANIMACION_REPOSO);
}

void PersonajeAlimentacionMC::fidget() {
  if (lengua) lengua->hide();
  status = STATUS_INACTIVO;
  putAnimation(ANIMACION_INACTIVO);
}

void PersonajeAlimentacionMC::putAnimation(const std::string& name) {
  if (currentAnimation_) removeChild(currentAnimation_.get());
  // The idle count restarts with each clip, so only unbroken idle ticks lead to a fidget.
  frsCount_ = 0;
  currentAnimationName_ = name;
  currentAnimation_ = AssetManager::getMovieClip(name, AssetManager::MACRO1_ASSETS);
  currentAnimationFrames_ = currentAnimation_->totalFrames();
  addChild(currentAnimation_);
  GameBaseMC::showFrame(*currentAnimation_, 1);
}

// A clip of N frames shows frames 1 to N - 1; it counts as finished on the tick that would show N.
void PersonajeAlimentacionMC::nextFrame() {
  if (!currentAnimation_) return;
  const bool finished = currentAnimation_->currentFrame() + animSpeed_ >= currentAnimationFrames_;
  ++frsCount_;
  if (status == STATUS_REPOSO) {
    if (!finished) {
      stepAnimation();
    } else if (frsCount_ > frsIdle_) {
      fidget();
    } else {
      GameBaseMC::showFrame(*currentAnimation_, 1);
    }
  } else if (status == STATUS_INACTIVO) {
    finished ? goIdle() : stepAnimation();
  } else if (status == STATUS_DISPARANDO || status == STATUS_ERROR) {
    // The clip's end is tested before the tongue moves. The tongue needs three ticks from frame 1
    // to 4, so a shot clip must have at least 5 frames for the arrival to be sent.
    if (finished) {
      goIdle();
      return;
    }
    // A clip put by the arrival's handler (disgust, losing) starts on the next tick.
    const auto shown = currentAnimation_;
    // After an error the tongue still draws back, but its arrival is not announced.
    stepLengua(status == STATUS_DISPARANDO);
    if (currentAnimation_ == shown) stepAnimation();
  } else if (status == STATUS_ENDING) {
    // STATUS_ENDED has no branch here, so the losing clip holds its last shown frame until another
    // clip is put.
    finished ? void(status = STATUS_ENDED) : stepAnimation();
  }
}

void PersonajeAlimentacionMC::stepAnimation() {
  GameBaseMC::showFrame(*currentAnimation_, currentAnimation_->currentFrame() + animSpeed_);
}

void PersonajeAlimentacionMC::stepLengua(bool announce) {
  if (!lengua) return;
  if (lengua->frame() >= PersonajeAlimentacionLenguaMC::FRAME_OUT) {
    lengua->hide();
    return;
  }
  lengua->setFrame(lengua->frame() + 1);
  if (announce && lengua->frame() == PersonajeAlimentacionLenguaMC::FRAME_IN) {
    PersonajeAlimentacionEvent event(PersonajeAlimentacionEvent::ON_DISPARO_IN, lengua->dest);
    dispatchEvent(event);
  }
  placeLengua();
}

// The marker is on the clip's current frame; without one the tongue stays where it is.
void PersonajeAlimentacionMC::placeLengua() {
  if (!lengua || !currentAnimation_) return;
  const auto marker = currentAnimation_->getChildByName(MARKER_LENGUA);
  if (!marker) return;
  lengua->orig = {x() + marker->x(), y() + marker->y()};
  lengua->refreshPosition();
}
