#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "kit/components/combobox/BaseComboBoxMenu.h"
#include "runtime/EventDispatcher.h"
#include "runtime/MovieClip.h"

class ComboBoxEvent;

// A drop-down list: a closed box showing a label, and a list of rows that opens over the screen.
// Holds the items, opening and closing, selection and the events; a subclass gives the list
// (`menuInstance`) and the look.
class BaseComboBox : public rt::MovieClip {
 public:
  BaseComboBox() = default;

  bool opened = false;
  std::shared_ptr<BaseComboBoxMenu> menuInstance;

  // Passes the row linkage and the row count on to the list and empties the items.
  virtual void init();
  virtual void enable() {}
  virtual void disable() {}
  // Opens the list, unless it is open already or there is nothing in it.
  virtual void openSubMenu();
  // Closes the list and reports it, also when it was closed already.
  virtual void closeSubMenu();

  unsigned maxRows() const { return maxRows_; }
  virtual void setMaxRows(unsigned rows);
  const std::string& label() const { return label_; }
  virtual void setLabel(const std::string& text) { label_ = text; }
  const std::string& comboBoxRowInstanceName() const { return rowLinkage_; }
  virtual void setComboBoxRowInstanceName(const std::string& linkage);

  virtual void clearItems() { items_.clear(); }
  virtual void addItem(nlohmann::json value, const std::string& label, nlohmann::json options = nullptr);
  virtual void selectValue(const nlohmann::json& value);
  // Hands the items to the list, which builds its rows.
  virtual void refresh();

  const std::vector<ComboBoxItem>& items() const { return items_; }

 private:
  void onPressAnywhere();
  void onValueSelected(ComboBoxEvent& e);
  void send(ComboBoxEvent& e);

  std::string rowLinkage_ = "comboBoxRow_mc";
  unsigned maxRows_ = 5;
  std::string label_;
  std::vector<ComboBoxItem> items_;
  // The list's choice and presses anywhere, while open.
  rt::Connections whileOpen_;
};
