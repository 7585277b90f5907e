#include "kit/components/combobox/BaseComboBox.h"

#include "kit/components/combobox/ComboBoxEvent.h"
#include "runtime/PointerEvent.h"
#include "runtime/Stage.h"

BaseComboBox::~BaseComboBox() { stopListening(); }

void BaseComboBox::init() {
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
  if (opened || items_.empty() || !menuInstance) return;
  opened = true;
  stopListening();
  valueListener_ = menuInstance->on<ComboBoxEvent>(ComboBoxEvent::ON_VALUE_SELECTED,
                                                   [this](ComboBoxEvent& e) { onValueSelected(e); });
  menuInstance->open();
  if (rt::Stage* s = stage()) {
    pressStage_ = s->weak_from_this();
    pressListener_ = s->addEventListener(rt::PointerEvent::POINTER_DOWN, [this](rt::Event&) { onPressAnywhere(); });
  }
  ComboBoxEvent e(ComboBoxEvent::ON_MENU_OPENED);
  send(e);
}

void BaseComboBox::closeSubMenu() {
  opened = false;
  stopListening();
  if (menuInstance) menuInstance->close();
  ComboBoxEvent e(ComboBoxEvent::ON_MENU_CLOSED);
  send(e);
}

void BaseComboBox::onPressAnywhere() {
  if (!menuInstance || !menuInstance->mouseHit()) closeSubMenu();
}

void BaseComboBox::onValueSelected(ComboBoxEvent& chosen) {
  ComboBoxEvent e(ComboBoxEvent::ON_VALUE_SELECTED);
  e.value = chosen.value;
  e.label = chosen.label;
  send(e);
}

void BaseComboBox::stopListening() {
  if (menuInstance) menuInstance->removeEventListener(valueListener_);
  valueListener_ = 0;
  if (auto s = pressStage_.lock()) s->removeEventListener(pressListener_);
  pressStage_.reset();
  pressListener_ = 0;
}

void BaseComboBox::send(ComboBoxEvent& e) {
  e.comboBox = this;
  dispatchEvent(e);
}
