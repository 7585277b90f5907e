/*
 * Picks the puma's clip from its state. nextFrame moves the hit box, steps the blink, then reads
 * onGround and speedY to stay in the state or change it; show swaps status and clip together.
 * Blinking runs beside the states, so a hit does not interrupt a run or a jump.
 */
#include "sections/hidratacion/personaje/PersonajeHidratacionMC.h"

#include "managers/AssetManager.h"
#include "managers/SoundManager.h"
#include "sections/hidratacion/ui/HitBoxShape.h"

namespace {
void playPasto() { SoundManager::playSoundEffect("snd_pasto.mp3", AssetManager::MACRO2_ASSETS); }
}  // namespace

void PersonajeHidratacionMC::init() {
  moveRectangle();
  if (HidratacionData::TESTING) addChild(hitBoxShape(HIT_BOX, hitbox::RED));
  playReposo();
}

void PersonajeHidratacionMC::show(const char* state, const char* clipName) {
  status = state;
  if (clip_) removeChild(clip_.get());
  clip_ = AssetManager::getMovieClip(clipName, AssetManager::MACRO2_ASSETS);
  totalFrames_ = static_cast<unsigned>(clip_->totalFrames());
  // Index 0 keeps the clip beneath the hit box drawing.
  addChildAt(clip_, 0);
  clip_->gotoAndStop(1);
}

void PersonajeHidratacionMC::playReposo() { show(STATUS_REPOSO, ANIMACION_REPOSO); }

void PersonajeHidratacionMC::playRun() {
  playPasto();
  show(STATUS_RUN, ANIMACION_RUN);
}

void PersonajeHidratacionMC::playJump(double speed) {
  onGround = false;
  jumping = true;
  doubleJump = false;
  speedY = speed;
  show(STATUS_UP, ANIMACION_UP);
}

// Keeps the status, the clip and jumping as they are; only the speed starts afresh.
void PersonajeHidratacionMC::playDoubleJump(double speed) {
  doubleJump = true;
  speedY = speed;
}

void PersonajeHidratacionMC::playDown() { show(STATUS_DOWN, ANIMACION_DOWN); }

void PersonajeHidratacionMC::playChoque() {
  blinking_ = true;
  blinkCount_ = 0;
}

void PersonajeHidratacionMC::playGanaste() {
  gano = true;
  show(STATUS_GANASTE, ANIMACION_WIN);
}

void PersonajeHidratacionMC::moveRectangle() {
  const double layerX = parent() ? parent()->x() : 0;
  const double layerY = parent() ? parent()->y() : 0;
  rect_.x = x() + layerX + HIT_BOX.x;
  rect_.y = y() + layerY + HIT_BOX.y;
}

bool PersonajeHidratacionMC::clipAtEnd() const {
  // With 10 frames and a step of 1, frame 9 already counts as the end.
  return static_cast<unsigned>(clip_->currentFrame()) + animationStep_ >= totalFrames_;
}

void PersonajeHidratacionMC::advanceClip(bool loop) {
  if (!loop && clipAtEnd()) return;
  // A loop passes from frame 9 of 10 to remainder 0, which becomes 1 because frames count from 1.
  const unsigned next = (static_cast<unsigned>(clip_->currentFrame()) + animationStep_) % totalFrames_;
  clip_->gotoAndStop(next == 0 ? 1 : static_cast<int>(next));
}

// Opacity steps 0.5, 0.75, 1 for two frames each, then 1 for good on the last frame.
void PersonajeHidratacionMC::blink() {
  if (!blinking_) return;
  ++blinkCount_;
  if (blinkCount_ >= HidratacionData::PERSONAJE_MAX_FRS_CHOQUE) {
    setAlpha(1);
    blinking_ = false;
    return;
  }
  // The count was raised first, so 1 gives 0.5, 2 and 3 give 0.75, 4 and 5 give 1, and 6 starts
  // over at 0.5.
  setAlpha(0.5 + 0.25 * static_cast<double>((blinkCount_ / 2) % 3));
}

void PersonajeHidratacionMC::nextFrame() {
  moveRectangle();
  blink();
  if (status == STATUS_RUN) {
    // Falling without a jump, as when the ground ends, goes straight to the down clip.
    if (!onGround && speedY > 0) {
      playDown();
      return;
    }
    if (clipAtEnd()) playPasto();
    advanceClip(true);
  } else if (status == STATUS_UP) {
    if (onGround) {
      jumping = false;
      playRun();
    } else if (speedY < 0) {
      advanceClip(false);
    } else {
      // Speed 0 is the top of the jump and counts as falling.
      jumping = false;
      playDown();
    }
  } else if (status == STATUS_DOWN) {
    if (onGround) {
      playRun();
    } else {
      advanceClip(false);
    }
  } else if (status == STATUS_GANASTE) {
    // gano drops back to false when the clip ends, while status stays STATUS_GANASTE.
    if (clipAtEnd()) gano = false;
    advanceClip(false);
  }
}
