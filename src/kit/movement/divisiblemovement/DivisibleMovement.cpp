/*
 * Eases a value toward a target on the loop's ticks. Each change of a limit or the target goes
 * through `clampAndGo`, which clamps both values and then either completes at once or makes sure
 * the tick runs. Set the limits before the target, since a clamped target is not restored when the
 * range widens.
 */
#include "kit/movement/divisiblemovement/DivisibleMovement.h"

#include <algorithm>
#include <cmath>

#include "runtime/Loop.h"

namespace {
// Halves round upward, also below zero (-2.5 gives -2).
double roundHalfUp(double v) { return std::floor(v + 0.5); }
}  // namespace

DivisibleMovement::~DivisibleMovement() { stopTicking(); }

void DivisibleMovement::setMinValue(double value) {
  minValue_ = value;
  clampAndGo();
}

void DivisibleMovement::setMaxValue(double value) {
  maxValue_ = value;
  clampAndGo();
}

void DivisibleMovement::setCurrentValue(double value) {
  if (value == currentValue_) return;
  currentValue_ = value;
  send(ON_VALUE_CHANGED);
}

void DivisibleMovement::setGoValue(double value) {
  goValue_ = value;
  clampAndGo();
}

void DivisibleMovement::clampAndGo() {
  // A range given upside down holds its lower end.
  const auto clamp = [this](double v) { return std::max(minValue_, std::min(maxValue_, v)); };
  goValue_ = clamp(goValue_);
  setCurrentValue(clamp(currentValue_));
  if (goValue_ == currentValue_) {
    stopTicking();
    send(ON_MOVEMENT_COMPLETE);
    return;
  }
  // A target changed midway keeps the running tick, so steps never double.
  if (!tick_.connected() && rt::Loop::exists()) tick_ = rt::Loop::current().connectTick([this] { step(); });
}

void DivisibleMovement::step() {
  setCurrentValue(currentValue_ + (goValue_ - currentValue_) * multiplyFactor);
  // Easing alone would only creep closer, so equal rounding ends it: from 0 to 10 at factor 0.25,
  // the eleventh step reaches about 9.58 and snaps to 10.
  if (roundHalfUp(currentValue_) != roundHalfUp(goValue_)) return;
  setCurrentValue(goValue_);
  stopTicking();
  send(ON_MOVEMENT_COMPLETE);
}

void DivisibleMovement::kill() {
  stopTicking();
  goValue_ = currentValue_;
}

void DivisibleMovement::stopTicking() {
  tick_.reset();
}

void DivisibleMovement::send(const char* type) {
  rt::Event e(type);
  dispatchEvent(e);
}
