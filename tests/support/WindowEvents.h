#pragma once
// Events the window system would send, pushed onto SDL's queue for the stage to take.
#include <SDL.h>

namespace testsupport {

inline void pushEvent(Uint32 type, Uint8 windowEvent = 0, SDL_Window* window = nullptr) {
  SDL_Event e{};
  e.type = type;
  e.window.event = windowEvent;
  e.window.windowID = window ? SDL_GetWindowID(window) : 0;
  SDL_PushEvent(&e);
}

}  // namespace testsupport
