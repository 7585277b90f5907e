#pragma once
#include <string>

#include "runtime/Event.h"

// What a game announces to its screen. It carries no values: a listener reads them from the game.
class GameEvent : public rt::Event {
 public:
  static constexpr const char* ON_PUNTOS_CHANGED = "onPuntosChanged";
  static constexpr const char* ON_VIDAS_CHANGED = "onVidasChanged";
  static constexpr const char* ON_GAME_ENDED = "onGameEnded";

  explicit GameEvent(std::string type) : rt::Event(std::move(type)) {}
};
