#include "components/combobox/OrvanComboRowMC.h"

#include "runtime/PointerEvent.h"
#include "runtime/TextField.h"

void OrvanComboRowMC::onConstructed() {
  gotoAndStop(1);
  // The row takes a tap as a whole: down on the label and up beside it is still one tap.
  setMouseChildren(false);
  if (auto highlight = getChildByName("selected_mc")) highlight->setAlpha(0);
}

void OrvanComboRowMC::enable() {
  disable();
  setUseHandCursor(true);
  pointer_.add(*this, rt::PointerEvent::CLICK, [this](rt::Event&) { reportSelected(); });
  pointer_.add(*this, rt::PointerEvent::POINTER_DOWN, [this](rt::Event&) { reportPressed(); });
}

void OrvanComboRowMC::disable() {
  setUseHandCursor(false);
  pointer_.clear();
}

void OrvanComboRowMC::setLabel(const std::string& text) {
  BaseComboBoxRow::setLabel(text);
  if (auto field = child<rt::TextField>("label_txt")) field->setText(text);
}

void OrvanComboRowMC::setSelected(bool on) {
  BaseComboBoxRow::setSelected(on);
  if (auto highlight = getChildByName("selected_mc")) highlight->setAlpha(on ? 1 : 0);
}
