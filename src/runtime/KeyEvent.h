#pragma once
#include <SDL.h>

#include "runtime/Event.h"

namespace rt {

// A key pressed while the application has the keyboard; dispatched on the stage.
class KeyEvent : public Event {
 public:
  static constexpr const char* KEY_DOWN = "keyDown";
  static constexpr const char* KEY_UP = "keyUp";

  KeyEvent(std::string type, SDL_Keycode pressed, bool repeated) : Event(std::move(type)), key(pressed), repeat(repeated) {}

  SDL_Keycode key;  // SDLK_SPACE, ...
  bool repeat;      // held down and repeating
};

}  // namespace rt
