/*
 * Builds one row per item and turns a row's report into the list's own choice event. Rows are
 * listened to only while the list is open: `open` enables and connects them, `close` disables and
 * disconnects them. Items set in between get new rows, which react from the next `open` on.
 */
#include "kit/components/combobox/BaseComboBoxMenu.h"

#include "kit/components/combobox/BaseComboBoxRow.h"
#include "kit/components/combobox/ComboBoxEvent.h"

BaseComboBoxMenu::BaseComboBoxMenu() { setVisible(false); }

void BaseComboBoxMenu::onConstructed() {
  gotoAndStop(1);
  setVisible(false);
}

void BaseComboBoxMenu::setItems(const std::vector<ComboBoxItem>& items) {
  // The connections to the old rows go first, then the rows they belong to.
  rowConnections_.clear();
  rows_.clear();
  for (const ComboBoxItem& item : items) {
    auto row = makeRow();
    row->value = item.value;
    row->setLabel(item.label);
    row->options = item.options;
    rows_.push_back(std::move(row));
  }
}

std::shared_ptr<BaseComboBoxRow> BaseComboBoxMenu::makeRow() const { return std::make_shared<BaseComboBoxRow>(); }

void BaseComboBoxMenu::selectValue(const nlohmann::json& value) {
  for (const auto& row : rows_) row->setSelected(row->hasValue(value));
}

void BaseComboBoxMenu::open() {
  // Without this, a second `open` would connect each row twice and report one tap as two choices.
  rowConnections_.clear();
  open_ = true;
  setVisible(true);
  for (const auto& row : rows_) {
    row->enable();
    rowConnections_.on<ComboBoxEvent>(*row, ComboBoxEvent::ON_ROW_SELECTED, [this](ComboBoxEvent& e) { onRowSelected(e); });
    rowConnections_.on<ComboBoxEvent>(*row, ComboBoxEvent::ON_ROW_PRESSED, [this](ComboBoxEvent& e) { onRowPressed(e); });
  }
}

void BaseComboBoxMenu::close() {
  open_ = false;
  setVisible(false);
  for (const auto& row : rows_) row->disable();
  rowConnections_.clear();
}

void BaseComboBoxMenu::onRowSelected(ComboBoxEvent& e) {
  // A report without a row has no value to pass on, so it is dropped.
  if (!e.row_mc) return;
  ComboBoxEvent chosen(ComboBoxEvent::ON_VALUE_SELECTED);
  chosen.row_mc = e.row_mc;
  chosen.value = e.row_mc->value;
  chosen.label = e.row_mc->label();
  dispatchEvent(chosen);
}
