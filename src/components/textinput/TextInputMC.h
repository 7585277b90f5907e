#pragma once
#include <string>

#include "runtime/MovieClip.h"
#include "runtime/TextInputTarget.h"

namespace rt {
class EditableText;
}

// A one-line field with a prompt shown while it is empty and not being edited. Frame 1 is its
// resting look, frame 2 its look while focused. The limit and the allowed characters of
// "texto_txt" come from the layout. A press anywhere on the box starts typing, not only on the
// line of text, so the whole box is the finger's target. The field takes typing only while the
// component is enabled: a press during the screen's opening must not put text after the prompt.
class TextInputMC : public rt::MovieClip, public rt::TextInputArea {
 public:
  static constexpr int RESTING_FRAME = 1;
  static constexpr int FOCUSED_FRAME = 2;

  void enable();
  void disable();

  const std::string& defaultText() const { return defaultText_; }
  // Shows the prompt when the field is empty at that moment.
  void setDefaultText(const std::string& prompt);
  // The typed text without surrounding white space; the prompt reads as empty.
  std::string text() const;
  // Puts the text in unchanged, without prompt handling.
  void setText(const std::string& value);

  std::shared_ptr<rt::EditableText> field() const;
  rt::DisplayObject* textInputTarget() const override;

 protected:
  void onConstructed() override;

 private:
  void onFocusIn();
  void onFocusOut();
  void makeEditable(bool on);

  std::string defaultText_;
  rt::Connections focus_;
};
