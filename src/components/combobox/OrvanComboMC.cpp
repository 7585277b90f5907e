/*
 * A combo box whose closed face, area_mc, opens the list and is hidden while the list shows. The
 * press handlers live in area_, so clearing it disconnects them together, and pressed carries the
 * state from pointer down to pointer up.
 */
#include "components/combobox/OrvanComboMC.h"

#include "components/combobox/OrvanComboMenu.h"
#include "runtime/PointerEvent.h"
#include "runtime/TextField.h"

void OrvanComboMC::onConstructed() {
  gotoAndStop(1);
  menuInstance = child<OrvanComboMenu>("menu_mc");
  setComboBoxRowInstanceName(ROW_LINKAGE);
}

rt::DisplayObject* OrvanComboMC::area() const { return getChildByName("area_mc").get(); }

// The list opens on a tap that begins and ends on the closed box.
void OrvanComboMC::enable() {
  // Dropping the earlier handlers first keeps repeated calls from stacking them.
  disable();
  auto* box = area();
  if (!box) return;
  box->setUseHandCursor(true);
  area_.add(*box, rt::PointerEvent::POINTER_DOWN, [this](rt::Event&) { pressed = true; });
  area_.add(*box, rt::PointerEvent::POINTER_UP, [this](rt::Event&) {
    if (pressed) openSubMenu();
  });
}

void OrvanComboMC::disable() {
  pressed = false;
  area_.clear();
  if (auto* box = area()) box->setUseHandCursor(false);
}

void OrvanComboMC::openSubMenu() {
  // An open or empty list is left alone, so the box is not hidden with nothing to show.
  if (opened || items().empty()) return;
  BaseComboBox::openSubMenu();
  pressed = false;
  if (auto* box = area()) box->setVisible(false);
}

void OrvanComboMC::closeSubMenu() {
  BaseComboBox::closeSubMenu();
  if (auto* box = area()) box->setVisible(true);
}

void OrvanComboMC::setLabel(const std::string& text) {
  BaseComboBox::setLabel(text);
  if (auto field = child<rt::TextField>("label_txt")) field->setText(text);
}
