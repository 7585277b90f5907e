/*
 * Turns pointer events on a hit zone into button events and moves the button through its frames.
 * enable() connects the zone and sets the frame actions; after that, over and out play the two
 * halves of the timeline, while down and click only send events. These reactions are skipped while
 * the button is selected. Events leave through the virtual sendEvent(), where a derived class can
 * change the event's class.
 */
#include "kit/buttons/ButtonMC.h"

#include "kit/buttons/ButtonEvent.h"
#include "runtime/PointerEvent.h"
#include "runtime/Stage.h"

ButtonMC::ButtonMC() { stop(); }

void ButtonMC::onConstructed() {
  gotoAndStop(1);
  chooseArea();
}

void ButtonMC::chooseArea() {
  auto zone = getChildByName("zona_mc");
  // Only a plain pointer is kept, so zona_mc must stay in the button for as long as area_ is used.
  area_ = zone ? zone.get() : static_cast<rt::DisplayObject*>(this);
}

rt::DisplayObject& ButtonMC::area() const { return *area_; }

void ButtonMC::setSelected(bool value) { selected_ = value; }

void ButtonMC::attachFrameActions() {
  // With the default frames, entering plays from 2 and halts at 10; leaving plays from 11 to 18
  // and then jumps back to 1.
  addFrameScript(static_cast<int>(insideFrame), [this] { stop(); });
  addFrameScript(static_cast<int>(outsideFrame), [this] { gotoAndStop(static_cast<int>(iniFrame)); });
}

void ButtonMC::setZoneActive(bool active) {
  area_->setMouseEnabled(active);
  if (auto* c = area_->asContainer()) c->setMouseChildren(false);
  area_->setUseHandCursor(active);
}

void ButtonMC::sendEvent(ButtonEvent& e) { dispatchEvent(e); }

void ButtonMC::send(const char* type) {
  ButtonEvent e(type, this);
  sendEvent(e);
}

void ButtonMC::enable() {
  // Dropping the old connections first keeps a second enable() from making each reaction run
  // twice.
  hover_.clear();
  setZoneActive(true);
  attachFrameActions();
  auto onZone = [this](const char* pointerType, std::function<void()> react) {
    hover_.add(*area_, pointerType, [this, react](rt::Event&) {
      if (!selected_) react();
    });
  };
  onZone(rt::PointerEvent::POINTER_OVER, [this] {
    gotoAndPlay(static_cast<int>(iniFrame) + 1);
    send(ButtonEvent::BUTTON_OVER);
  });
  onZone(rt::PointerEvent::POINTER_OUT, [this] {
    gotoAndPlay(static_cast<int>(insideFrame) + 1);
    send(ButtonEvent::BUTTON_OUT);
  });
  onZone(rt::PointerEvent::POINTER_DOWN, [this] { send(ButtonEvent::BUTTON_PRESSED); });
  onZone(rt::PointerEvent::CLICK, [this] { send(ButtonEvent::BUTTON_RELEASED); });
  // Enabled under a pointer that is already there: as if it had just come in.
  if (pointerIsOverArea() && !selected_) {
    gotoAndPlay(static_cast<int>(iniFrame) + 1);
    send(ButtonEvent::BUTTON_OVER);
  }
}

bool ButtonMC::pointerIsOverArea() const {
  rt::Stage* s = stage();
  if (!s) return false;
  const rt::DisplayObject* under = s->objectUnder(s->pointerPosition());
  // The object found may be nested inside the zone, so its parents are followed upwards until the
  // zone turns up or none is left.
  for (const rt::DisplayObject* o = under; o; o = o->parent()) {
    if (o == area_) return true;
  }
  return false;
}

void ButtonMC::disable(bool backToIniFrame) {
  hover_.clear();
  setZoneActive(false);
  if (backToIniFrame) gotoAndStop(static_cast<int>(iniFrame));
}

