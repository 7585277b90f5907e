#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "runtime/CharacterSet.h"
#include "runtime/TextField.h"
#include "runtime/TextInputTarget.h"

namespace rt {

// A one-line field the child types into. The stage gives it the keyboard focus when it is
// pressed and takes it away when something else is; while it has the focus it shows a blinking
// caret at the end of the text and the platform's text input is on (the on-screen keyboard on
// touch devices). Typing goes through the limit and the allowed characters; text set by code
// does not. Backspace removes the last character; Return ends the editing.
class EditableText : public TextField, public TextInputTarget {
 public:
  static constexpr const char* FOCUS_IN = "focusIn";
  static constexpr const char* FOCUS_OUT = "focusOut";
  // The text changed by typing or deleting (not by setText).
  static constexpr const char* CHANGE = "change";

  // The caret shows for this long, then hides for as long.
  static constexpr double kCaretBlinkMs = 500;
  static constexpr double kCaretWidth = 1.5;

  EditableText();
  ~EditableText() override;

  // A field that is not editable takes no focus and no typing; making it read-only drops the focus.
  bool editable() const { return editable_; }
  void setEditable(bool on);
  // Most code points typing may make the text (0: no limit).
  std::size_t maxChars() const { return maxChars_; }
  void setMaxChars(std::size_t count) { maxChars_ = count; }
  // The characters typing may add, as "a-zA-Z0-9 ñÑ" (empty: all).
  const std::string& restrict() const { return restrictSpec_; }
  void setRestrict(std::string spec);

  // Typed text (UTF-8, as the platform hands it over): control characters, characters not
  // allowed and what goes past the limit are dropped. Returns whether the text changed.
  bool typeText(std::string_view utf8);
  // Removes the last character (one code point, however many bytes). Returns whether the text changed.
  bool deleteBackward();

  bool focused() const { return focused_; }
  // Whether the caret is shown at this moment of the loop's clock.
  bool caretVisible() const;

  void drawContent(RenderContext& ctx, const Matrix& toScreen, double alpha) override;
  void advanceFrame() override;
  bool takesTicks() const override { return true; }

  // TextInputTarget: the stage's typing, editing keys and focus changes.
  bool takesFocus() const override { return editable_; }
  void onTextInput(const std::string& utf8) override;
  void onKey(SDL_Keycode key) override;
  void onFocusChanged(bool focused) override;

 protected:
  bool showsLineEnd() const override { return focused_; }

 private:
  void releaseFocus();
  bool accepts(char32_t c) const;
  void textEdited();
  void restartBlink();
  static double nowMs();

  bool editable_ = true;
  std::size_t maxChars_ = 0;
  std::string restrictSpec_;
  CharacterSet allowed_;
  bool focused_ = false;
  double blinkStartMs_ = 0;
  CachedSurface caret_;
  bool caretShown_ = false;
  double caretHeight_ = 0;
  Color caretColour_;
};

using EditableTextPtr = std::shared_ptr<EditableText>;

}  // namespace rt
