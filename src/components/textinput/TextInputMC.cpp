/*
 * Runs a text field whose prompt is ordinary text inside the field itself. Gaining focus takes the
 * prompt out and losing focus with nothing typed puts it back, while text() hides it from callers.
 * The focus listeners and the editable state go on and off together in enable() and disable().
 */
#include "components/textinput/TextInputMC.h"

#include "runtime/EditableText.h"
#include "runtime/Strings.h"

void TextInputMC::onConstructed() {
  gotoAndStop(RESTING_FRAME);
  makeEditable(false);
}

std::shared_ptr<rt::EditableText> TextInputMC::field() const { return child<rt::EditableText>("texto_txt"); }

rt::DisplayObject* TextInputMC::textInputTarget() const { return field().get(); }

void TextInputMC::enable() {
  // Cleared first, so a second enable() does not leave each listener connected twice.
  focus_.clear();
  auto f = field();
  if (!f) return;
  makeEditable(true);
  focus_.add(*f, rt::EditableText::FOCUS_IN, [this](rt::Event&) { onFocusIn(); });
  focus_.add(*f, rt::EditableText::FOCUS_OUT, [this](rt::Event&) { onFocusOut(); });
}

void TextInputMC::disable() {
  focus_.clear();
  makeEditable(false);
}

void TextInputMC::makeEditable(bool on) {
  if (auto f = field()) {
    f->setEditable(on);
    f->setSelectable(on);
  }
}

void TextInputMC::setDefaultText(const std::string& prompt) {
  defaultText_ = prompt;
  if (auto f = field(); f && f->text().empty()) f->setText(prompt);
}

std::string TextInputMC::text() const {
  auto f = field();
  if (!f) return {};
  const std::string typed(rt::Strings::trim(f->text()));
  // The comparison is by content, so typing exactly the prompt's words also reads as empty.
  return typed == defaultText_ ? std::string() : typed;
}

void TextInputMC::setText(const std::string& value) {
  if (auto f = field()) f->setText(value);
}

void TextInputMC::onFocusIn() {
  auto f = field();
  if (f && f->text() == defaultText_) f->setText("");
  gotoAndStop(FOCUSED_FRAME);
}

void TextInputMC::onFocusOut() {
  auto f = field();
  if (f && f->text().empty()) f->setText(defaultText_);
  gotoAndStop(RESTING_FRAME);
}
