#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "runtime/EventDispatcher.h"
#include "runtime/MovieClip.h"

class BaseComboBoxRow;
class ComboBoxEvent;

// One entry of a combo box: its value, the label shown, and an extra value for the user.
struct ComboBoxItem {
  nlohmann::json value;
  std::string label;
  nlohmann::json options;
};

// The list a combo box opens: one row clip per item. Hidden until opened.
class BaseComboBoxMenu : public rt::MovieClip {
 public:
  std::string comboBoxRowInstanceName = "comboBoxRow_mc";
  unsigned maxRows = 5;

  BaseComboBoxMenu();

  // Makes a new row per item, in order; the base does not place them.
  virtual void setItems(const std::vector<ComboBoxItem>& items);
  // Marks every row whose value equals `value` and unmarks the rest.
  virtual void selectValue(const nlohmann::json& value);
  virtual void open();
  virtual void close();
  // Whether the pointer is over the list; a press elsewhere closes it.
  virtual bool mouseHit() const { return false; }

  const std::vector<std::shared_ptr<BaseComboBoxRow>>& rows() const { return rows_; }
  bool isOpen() const { return open_; }

 protected:
  void onConstructed() override;
  // Sends "onValueSelected" with the row's value and label.
  virtual void onRowSelected(ComboBoxEvent& e);
  virtual void onRowPressed(ComboBoxEvent& /*e*/) {}
  // A new row clip; the kit knows no packages, so the base makes a plain row.
  virtual std::shared_ptr<BaseComboBoxRow> makeRow() const;

 private:
  std::vector<std::shared_ptr<BaseComboBoxRow>> rows_;
  rt::Connections rowConnections_;
  bool open_ = false;
};
