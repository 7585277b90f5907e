#pragma once
#include <string>

#include "runtime/Event.h"

class AnimacionPuntosAlimentacionMC;

// A points animation has played to its end.
class AnimacionPuntosEvent : public rt::Event {
 public:
  static constexpr const char* ON_REMOVE = "onRemove";

  AnimacionPuntosEvent(std::string type, AnimacionPuntosAlimentacionMC* anim)
      : rt::Event(std::move(type)), anim_mc(anim) {}

  AnimacionPuntosAlimentacionMC* anim_mc;
};
