/*
 * Turns a press and the release after it into button events. The press is heard on the hit zone,
 * but the release is awaited on the stage, since the finger may lift elsewhere. The distance
 * between the two points then decides between a click and an out event. A selected button ignores
 * both.
 */
#include "kit/buttons/MobileButtonMC.h"

#include "kit/PavikFunctions.h"
#include "kit/buttons/MobileButtonEvent.h"
#include "runtime/PointerEvent.h"
#include "runtime/Stage.h"

MobileButtonMC::MobileButtonMC() {
  // With outsideFrame not above insideFrame, isAnimated() is false, so a press jumps to frame 2
  // and a release back to 1; raising outsideFrame above insideFrame switches both to playing.
  insideFrame = 2;
  outsideFrame = 1;
}

rt::DisplayObject* MobileButtonMC::apagado_mc() const { return getChildByName("apagado_mc").get(); }

void MobileButtonMC::showOffMark(bool off) {
  if (auto* mark = apagado_mc()) mark->setVisible(off);
}

void MobileButtonMC::enable() {
  setZoneActive(true);
  attachFrameActions();
  down_ = area().connect(rt::PointerEvent::POINTER_DOWN, [this](rt::Event&) { onPress(); });
}

void MobileButtonMC::disable(bool /*backToIniFrame*/) {
  setZoneActive(false);
  down_.reset();
}

void MobileButtonMC::setSelected(bool value) {
  ButtonMC::setSelected(value);
  gotoAndStop(value ? static_cast<int>(insideFrame) : 1);
}

void MobileButtonMC::sendEvent(ButtonEvent& e) {
  MobileButtonEvent mobile(e.type(), e.button_mc);
  dispatchEvent(mobile);
}

void MobileButtonMC::onPress() {
  if (selected()) return;
  rt::Stage* s = stage();
  if (!s) return;
  pressed_ = true;
  pressPoint_ = s->pointerPosition();
  if (isAnimated()) {
    gotoAndPlay(1);
  } else {
    gotoAndStop(2);
  }
  stopListeningForRelease();
  // Held weakly, so onRelease can tell when the stage is gone instead of reading a dead pointer.
  releaseStage_ = s->weak_from_this();
  up_ = s->connect(rt::PointerEvent::POINTER_UP, [this](rt::Event&) { onRelease(); });
  send(ButtonEvent::BUTTON_PRESSED);
}

void MobileButtonMC::onRelease() {
  auto s = std::dynamic_pointer_cast<rt::Stage>(releaseStage_.lock());
  if (selected() || !pressed_ || !s) return;
  const rt::Point now = s->pointerPosition();
  stopListeningForRelease();
  if (isAnimated()) {
    gotoAndPlay(static_cast<int>(insideFrame) + 1);
  } else {
    gotoAndStop(1);
  }
  pressed_ = false;
  // The limit itself is excluded: a travel of 19.9 sends BUTTON_RELEASED, exactly 20 sends
  // BUTTON_OUT.
  send(travelSincePress(now) < PRESS_DISTANCE ? ButtonEvent::BUTTON_RELEASED : ButtonEvent::BUTTON_OUT);
}

// Both points go through the parent's present transform, so the display's scale drops out.
double MobileButtonMC::travelSincePress(rt::Point now) const {
  rt::Point from = pressPoint_;
  if (const rt::DisplayObject* layout = parent()) {
    from = layout->globalToLocal(from);
    now = layout->globalToLocal(now);
  }
  return PavikFunctions::distanciaCartesiana(from.x, from.y, now.x, now.y);
}

void MobileButtonMC::stopListeningForRelease() {
  up_.reset();
  releaseStage_.reset();
}
