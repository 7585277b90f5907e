#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "runtime/MovieClip.h"

// One row of a combo box's list. The base keeps the row's data; a subclass attaches its pointer
// handling in `enable` and reports taps and presses through the two reporters.
class BaseComboBoxRow : public rt::MovieClip {
 public:
  nlohmann::json value;
  nlohmann::json options;  // an extra value per item, carried for the user

  const std::string& label() const { return label_; }
  virtual void setLabel(const std::string& text) { label_ = text; }
  bool selected() const { return selected_; }
  virtual void setSelected(bool on) { selected_ = on; }

  virtual void enable() {}
  virtual void disable() {}

  // Loose equality, as between a number and the same number written as text.
  bool hasValue(const nlohmann::json& other) const;

 protected:
  // "onRowSelected": the row was tapped.
  void reportSelected();
  // "onRowPressed": the pointer went down on the row.
  void reportPressed();

 private:
  std::string label_;
  bool selected_ = false;
};
