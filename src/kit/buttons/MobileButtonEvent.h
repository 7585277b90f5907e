#pragma once
#include "kit/buttons/ButtonEvent.h"

// What touch buttons send; it carries nothing beyond the button event.
class MobileButtonEvent : public ButtonEvent {
 public:
  using ButtonEvent::ButtonEvent;
};
