#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "runtime/Event.h"

class BaseComboBox;
class BaseComboBoxRow;

// What rows, lists and combo boxes report.
class ComboBoxEvent : public rt::Event {
 public:
  static constexpr const char* ON_ROW_PRESSED = "onRowPressed";
  static constexpr const char* ON_ROW_SELECTED = "onRowSelected";
  static constexpr const char* ON_VALUE_SELECTED = "onValueSelected";
  static constexpr const char* ON_MENU_OPENED = "onMenuOpened";
  static constexpr const char* ON_MENU_CLOSED = "onMenuClosed";

  explicit ComboBoxEvent(std::string type) : rt::Event(std::move(type)) {}

  BaseComboBox* comboBox = nullptr;     // the combo box's own events
  BaseComboBoxRow* row_mc = nullptr;    // row events
  nlohmann::json value;                 // the chosen row's value
  std::string label;                    // the chosen row's label
};
