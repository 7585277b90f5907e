/*
 * Keeps a drop-down's items and settings and governs the opening and closing of its menu.
 * addItem() only stores an item; refresh() hands the whole list to the menu. While the menu is
 * open, whileOpen_ holds the listeners for a chosen value and for presses on the stage. A choice
 * is passed on as this box's own event and does not itself close the menu here.
 */
#include "kit/components/combobox/BaseComboBox.h"

#include "kit/components/combobox/ComboBoxEvent.h"
#include "runtime/PointerEvent.h"
#include "runtime/Stage.h"

void BaseComboBox::init() {
  // Setters called before the menu was there could only store their values, so they are handed
  // over now.
  if (menuInstance) {
    menuInstance->comboBoxRowInstanceName = rowLinkage_;
    menuInstance->maxRows = maxRows_;
  }
  clearItems();
}

void BaseComboBox::setMaxRows(unsigned rows) {
  maxRows_ = rows;
  if (menuInstance) menuInstance->maxRows = rows;
}

void BaseComboBox::setComboBoxRowInstanceName(const std::string& linkage) {
  rowLinkage_ = linkage;
  if (menuInstance) menuInstance->comboBoxRowInstanceName = linkage;
}

void BaseComboBox::addItem(nlohmann::json value, const std::string& label, nlohmann::json options) {
  items_.push_back({std::move(value), label, std::move(options)});
}

void BaseComboBox::selectValue(const nlohmann::json& value) {
  if (menuInstance) menuInstance->selectValue(value);
}

void BaseComboBox::refresh() {
  if (menuInstance) menuInstance->setItems(items_);
}

void BaseComboBox::openSubMenu() {
  // An open menu, an empty list or a missing menu changes nothing and sends no event.
  if (opened || items_.empty() || !menuInstance) return;
  opened = true;
  whileOpen_.clear();
  whileOpen_.on<ComboBoxEvent>(*menuInstance, ComboBoxEvent::ON_VALUE_SELECTED, [this](ComboBoxEvent& e) { onValueSelected(e); });
  menuInstance->open();
  if (rt::Stage* s = stage()) whileOpen_.add(*s, rt::PointerEvent::POINTER_DOWN, [this](rt::Event&) { onPressAnywhere(); });
  ComboBoxEvent e(ComboBoxEvent::ON_MENU_OPENED);
  send(e);
}

void BaseComboBox::closeSubMenu() {
  // There is no check for an open menu, so each call sends ON_MENU_CLOSED.
  opened = false;
  whileOpen_.clear();
  if (menuInstance) menuInstance->close();
  ComboBoxEvent e(ComboBoxEvent::ON_MENU_CLOSED);
  send(e);
}

void BaseComboBox::onPressAnywhere() {
  if (!menuInstance || !menuInstance->mouseHit()) closeSubMenu();
}

void BaseComboBox::onValueSelected(ComboBoxEvent& chosen) {
  // A new event leaves the menu's own untouched when send() writes this box into it.
  ComboBoxEvent e(ComboBoxEvent::ON_VALUE_SELECTED);
  e.value = chosen.value;
  e.label = chosen.label;
  send(e);
}

void BaseComboBox::send(ComboBoxEvent& e) {
  e.comboBox = this;
  dispatchEvent(e);
}
