#pragma once
#include "kit/buttons/ButtonMC.h"
#include <memory>

#include "runtime/Geometry.h"

namespace rt {
class Stage;
}

// The touch button behind every control: a pressed look while pressed, and a click only when
// the finger comes up close to where it went down, so a finger sliding across does not trigger it.
class MobileButtonMC : public ButtonMC {
 public:
  // Largest travel between press and release that still counts as a click, in the units of the
  // layout the button sits in (design units), so a slide means the same on every display.
  static constexpr double PRESS_DISTANCE = 20;

  MobileButtonMC();

  void enable() override;
  void disable(bool backToIniFrame = false) override;
  void setSelected(bool value) override;

  // The off mark of the music and sound buttons, when the button has one.
  rt::DisplayObject* apagado_mc() const;
  void showOffMark(bool off);
  bool isPressed() const { return pressed_; }

 protected:
  void sendEvent(ButtonEvent& e) override;

 private:
  void onPress();
  void onRelease();
  void stopListeningForRelease();
  double travelSincePress(rt::Point now) const;

  bool pressed_ = false;
  rt::Point pressPoint_;
  rt::Connection down_;
  std::weak_ptr<rt::DisplayObject> releaseStage_;
  rt::Connection up_;
};
