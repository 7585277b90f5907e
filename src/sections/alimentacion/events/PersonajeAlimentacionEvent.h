#pragma once
#include <string>

#include "runtime/Event.h"
#include "runtime/Geometry.h"

// The frog's tongue has reached the point the child tapped.
class PersonajeAlimentacionEvent : public rt::Event {
 public:
  static constexpr const char* ON_DISPARO_IN = "onDisparoIn";

  PersonajeAlimentacionEvent(std::string type, rt::Point point) : rt::Event(std::move(type)), tgPoint(point) {}

  rt::Point tgPoint;
};
