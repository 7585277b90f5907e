#include "components/combobox/OrvanComboRowMC.h"

#include "runtime/PointerEvent.h"
#include "runtime/TextField.h"

OrvanComboRowMC::~OrvanComboRowMC() { disable(); }

void OrvanComboRowMC::onConstructed() {
  gotoAndStop(1);
  // The row takes a tap as a whole: down on the label and up beside it is still one tap.
  setMouseChildren(false);
  if (auto highlight = getChildByName("selected_mc")) highlight->setAlpha(0);
}

void OrvanComboRowMC::enable() {
  disable();
  setUseHandCursor(true);
  clickListener_ = addEventListener(rt::PointerEvent::CLICK, [this](rt::Event&) { reportSelected(); });
  downListener_ = addEventListener(rt::PointerEvent::POINTER_DOWN, [this](rt::Event&) { reportPressed(); });
}

void OrvanComboRowMC::disable() {
  setUseHandCursor(false);
  removeEventListener(clickListener_);
  removeEventListener(downListener_);
  clickListener_ = downListener_ = 0;
}

void OrvanComboRowMC::setLabel(const std::string& text) {
  BaseComboBoxRow::setLabel(text);
  if (auto field = child<rt::TextField>("label_txt")) field->setText(text);
}

void OrvanComboRowMC::setSelected(bool on) {
  BaseComboBoxRow::setSelected(on);
  if (auto highlight = getChildByName("selected_mc")) highlight->setAlpha(on ? 1 : 0);
}
