#pragma once
#include <string>

#include "runtime/MovieClip.h"

class ButtonEvent;

// Base of the kit's buttons: frame numbers, the hit zone, the selected state, and a hover mode
// for desktop pointers.
class ButtonMC : public rt::MovieClip {
 public:
  ButtonMC();

  std::string buttonName;
  double iniFrame = 1;
  double insideFrame = 10;
  double outsideFrame = 18;

  bool selected() const { return selected_; }
  virtual void setSelected(bool value);

  // The hit zone: the child "zona_mc" when there is one, otherwise the button itself.
  rt::DisplayObject& area() const;
  bool isAnimated() const { return outsideFrame > insideFrame; }

  // Hover mode: the zone reacts to entering, leaving, pressing and clicking.
  virtual void enable();
  virtual void disable(bool backToIniFrame = false);

 protected:
  void onConstructed() override;
  // Frame actions shared by both kinds of button: stop at the press's end, rest after the release.
  void attachFrameActions();
  void setZoneActive(bool active);
  void send(const char* type);
  virtual void sendEvent(ButtonEvent& e);

 private:
  void chooseArea();
  bool pointerIsOverArea() const;

  bool selected_ = false;
  rt::DisplayObject* area_ = this;
  rt::Connections hover_;
};
