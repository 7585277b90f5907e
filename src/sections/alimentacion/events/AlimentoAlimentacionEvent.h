#pragma once
#include <string>

#include "runtime/Event.h"

class AlimentoAlimentacionMC;

// A food leaves the field: it flew out or its eating is over.
class AlimentoAlimentacionEvent : public rt::Event {
 public:
  static constexpr const char* ON_REMOVE = "removeAlimento";

  AlimentoAlimentacionEvent(std::string type, AlimentoAlimentacionMC* alimento)
      : rt::Event(std::move(type)), alimento_mc(alimento) {}

  AlimentoAlimentacionMC* alimento_mc;
};
