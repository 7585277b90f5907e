#pragma once
#include <SDL.h>

#include <string>

namespace rt {

// What an editable text object implements to receive typing. The stage keeps one focused
// target, starts the platform's text input (the on-screen keyboard on touch devices) while
// there is one, and forwards typed text and editing keys to it. A press on a display object that
// is a TextInputTarget (or inside one) focuses it; a press anywhere else takes the focus away.
class TextInputTarget {
 public:
  virtual ~TextInputTarget() = default;
  // Typed text, UTF-8; an accented letter or "ñ" arrives as one code point.
  virtual void onTextInput(const std::string& utf8) = 0;
  // Editing keys while focused: SDLK_BACKSPACE, SDLK_DELETE, SDLK_LEFT, SDLK_RIGHT, SDLK_HOME,
  // SDLK_END, SDLK_RETURN, SDLK_TAB.
  virtual void onKey(SDL_Keycode key) = 0;
  virtual void onFocusChanged(bool focused) = 0;
};

}  // namespace rt
