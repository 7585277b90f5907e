/*
 * Plays a curtain animation forward on open() and backward on close(), one frame per tick, and
 * reports each stage by an event so that the caller can pace the screen change. The order is
 * open(), ON_TRANSITION_MIDDLE, then openCargando() and closeCargando() if an indicator is wanted,
 * each answered by its own event, then close() and ON_TRANSITION_OUT. close() steps back the
 * animation that open() created, so it must come after it.
 */
#include "home/sectiontransition/SectionTransitionMC.h"

#include "managers/AssetManager.h"
#include "runtime/Loop.h"
#include "runtime/Stage.h"

namespace {
constexpr const char* kAnimation = "section_transition_mc";
}

std::shared_ptr<rt::MovieClip> SectionTransitionMC::cargando() const { return child<rt::MovieClip>("cargando_mc"); }

void SectionTransitionMC::onConstructed() {
  auto indicator = cargando();
  if (!indicator) return;
  indicator->setVisible(false);
  indicator->stop();
  // Played from frame 1, the indicator halts here until closeCargando() plays it on from frame 36
  // to its out frame, 52.
  indicator->addFrameScript(CARGANDO_IN_FRAME, [this] {
    if (auto c = cargando()) c->stop();
    send(ON_CARGANDO_IN);
  });
  indicator->addFrameScript(CARGANDO_OUT_FRAME, [this] {
    if (auto c = cargando()) {
      c->stop();
      c->setVisible(false);
    }
    send(ON_CARGANDO_OUT);
  });
}

void SectionTransitionMC::send(const char* type) {
  rt::Event e(type);
  dispatchEvent(e);
}

void SectionTransitionMC::open() {
  animation_ = AssetManager::getMovieClip(kAnimation, AssetManager::APP_ASSETS);
  animation_->gotoAndStop(1);
  frames_ = animation_->totalFrames();
  if (auto holder = child<rt::Container>("hojas_mc")) {
    holder->addChild(animation_);
  } else {
    addChildAt(animation_, 0);
  }
  rt::Stage* shownOn = stage();
  if (!shownOn) return startStepping();
  // Its art's textures go while it rests between screen changes: the curtain decodes it off the
  // loop, unseen, and only then starts, whole.
  animation_->setAlpha(0);
  // The decoding may end after this clip is gone or its animation released, so the callback checks
  // both before it touches anything.
  shownOn->decodeAhead(*animation_, [self = weak_from_this(), this] {
    if (self.expired() || !animation_) return;
    animation_->setAlpha(1);
    startStepping();
  });
}

void SectionTransitionMC::startStepping() {
  tick_ = rt::Loop::current().connectTick([this] { stepForward(); });
}

void SectionTransitionMC::stepForward() {
  const int next = animation_->currentFrame() + 1;
  // The last frame itself is not shown: with 20 frames the curtain rests on 19, and the next tick
  // sends the middle event.
  if (next >= frames_) {
    stopStepping();
    send(ON_TRANSITION_MIDDLE);
    return;
  }
  animation_->gotoAndStop(next);
}

void SectionTransitionMC::close() {
  tick_ = rt::Loop::current().connectTick([this] { stepBackward(); });
}

void SectionTransitionMC::stepBackward() {
  if (animation_->currentFrame() <= 1) {
    stopStepping();
    animation_->removeFromParent();
    // Released before the event, so that a handler which calls open() again keeps its new
    // animation.
    animation_.reset();
    send(ON_TRANSITION_OUT);
    return;
  }
  animation_->gotoAndStop(animation_->currentFrame() - 1);
}

void SectionTransitionMC::openCargando() {
  if (auto c = cargando()) {
    c->setVisible(true);
    c->gotoAndPlay(1);
  } else {
    // Without an indicator the event goes out at once, so a caller waiting for it still moves on.
    send(ON_CARGANDO_IN);
  }
}

void SectionTransitionMC::closeCargando() {
  if (auto c = cargando()) {
    c->gotoAndPlay(CARGANDO_IN_FRAME + 1);
  } else {
    send(ON_CARGANDO_OUT);
  }
}

void SectionTransitionMC::stopStepping() {
  tick_.reset();
}
