/*
 * Runs a text field whose prompt is real text inside the field: gaining focus removes it, losing
 * focus with nothing typed puts it back, and text() reports it as empty. enable connects the focus
 * and press handlers, and without it the prompt does not react.
 */
#include "components/textinput/TextInputMC.h"

#include "runtime/EditableText.h"
#include "runtime/PointerEvent.h"
#include "runtime/Stage.h"
#include "runtime/Strings.h"

void TextInputMC::onConstructed() { gotoAndStop(RESTING_FRAME); }

std::shared_ptr<rt::EditableText> TextInputMC::field() const { return child<rt::EditableText>("texto_txt"); }

void TextInputMC::enable() {
  // Calling enable twice must not leave two sets of handlers.
  focus_.clear();
  auto f = field();
  if (!f) return;
  f->setEditable(true);
  f->setSelectable(true);
  focus_.add(*f, rt::EditableText::FOCUS_IN, [this](rt::Event&) { onFocusIn(); });
  focus_.add(*f, rt::EditableText::FOCUS_OUT, [this](rt::Event&) { onFocusOut(); });
  focus_.add(*this, rt::PointerEvent::POINTER_DOWN, [this](rt::Event&) { focusField(); });
}

void TextInputMC::focusField() {
  auto f = field();
  rt::Stage* s = stage();
  // A press on a field already being edited leaves the focus alone.
  if (f && s && s->focus() != f.get()) s->setFocus(f.get());
}

void TextInputMC::disable() {
  focus_.clear();
  auto f = field();
  if (!f) return;
  f->setEditable(false);
  f->setSelectable(false);
}

void TextInputMC::setDefaultText(const std::string& prompt) {
  defaultText_ = prompt;
  if (auto f = field(); f && f->text().empty()) f->setText(prompt);
}

std::string TextInputMC::text() const {
  auto f = field();
  if (!f) return {};
  const std::string typed(rt::Strings::trim(f->text()));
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
  // Spaces alone count as content here, so the prompt stays away although text() trims them to
  // nothing.
  if (f && f->text().empty()) f->setText(defaultText_);
  gotoAndStop(RESTING_FRAME);
}
