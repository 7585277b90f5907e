#pragma once
#include "runtime/EventDispatcher.h"

// A value that eases toward a target, a quarter of the remaining way on every frame tick, kept
// inside [minValue, maxValue]. Not shown; a scrolling list follows it.
class DivisibleMovement : public rt::EventDispatcher {
 public:
  static constexpr const char* ON_VALUE_CHANGED = "onValueChanged";
  static constexpr const char* ON_MOVEMENT_COMPLETE = "onMovementComplete";

  double multiplyFactor = 0.25;

  DivisibleMovement() = default;
  ~DivisibleMovement() override;

  double minValue() const { return minValue_; }
  double maxValue() const { return maxValue_; }
  double currentValue() const { return currentValue_; }
  double goValue() const { return goValue_; }

  void setMinValue(double value);
  void setMaxValue(double value);
  void setCurrentValue(double value);
  // Sets the target and starts easing toward it; reached already, completes at once.
  void setGoValue(double value);
  // Stops where it is, without events: the target becomes the present value.
  void kill();

  bool moving() const { return tick_.connected(); }

 private:
  void clampAndGo();
  void step();
  void stopTicking();
  void send(const char* type);

  double minValue_ = 0;
  double maxValue_ = 0;
  double currentValue_ = 0;
  double goValue_ = 0;
  rt::Connection tick_;
};
