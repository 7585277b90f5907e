#pragma once
#include <SDL.h>

#include <string>

namespace rt {

class DisplayObject;

// What an editable text object implements to receive typing. The stage keeps one focused
// target, starts the platform's text input (the on-screen keyboard on touch devices) while
// there is one, and forwards typed text and editing keys to it. A press on a display object that
// is a TextInputTarget (or inside one, or inside a TextInputArea) focuses it; a press anywhere else
// takes the focus away. A press on the target that has the focus brings the platform's text input
// back (the child may have put the on-screen keyboard away).
class TextInputTarget {
 public:
  virtual ~TextInputTarget() = default;
  // A target that takes no typing now (read-only) is not given the focus.
  virtual bool takesFocus() const { return true; }
  // Typed text, UTF-8; an accented letter or "ñ" arrives as one code point.
  virtual void onTextInput(const std::string& utf8) = 0;
  // Editing keys while focused: SDLK_BACKSPACE, SDLK_DELETE, SDLK_LEFT, SDLK_RIGHT, SDLK_HOME,
  // SDLK_END, SDLK_RETURN, SDLK_TAB.
  virtual void onKey(SDL_Keycode key) = 0;
  virtual void onFocusChanged(bool focused) = 0;
};

// A display object whose whole area stands for one target, such as a field's box around its line
// of text: a press anywhere on it focuses that target, and one on the focused target's box keeps
// the focus where it is.
class TextInputArea {
 public:
  virtual ~TextInputArea() = default;
  // The object a press on the area focuses; null for none.
  virtual DisplayObject* textInputTarget() const = 0;
};

}  // namespace rt
