/*
 * Matches a row's value against another across numbers, booleans and numeric texts, and sends the
 * row's events with the row attached.
 */
#include "kit/components/combobox/BaseComboBoxRow.h"

#include <optional>

#include "kit/components/combobox/ComboBoxEvent.h"
#include "runtime/Strings.h"

namespace {

std::optional<double> asNumber(const nlohmann::json& v) {
  if (v.is_number()) return v.get<double>();
  if (v.is_boolean()) return v.get<bool>() ? 1.0 : 0.0;
  if (!v.is_string()) return std::nullopt;
  const auto& text = v.get_ref<const std::string&>();
  double number = 0;
  const auto [end, error] = rt::Strings::toDouble(text.data(), text.data() + text.size(), number);
  // The whole text must be numeric: "12" gives 12, while "12px" and empty text give nothing.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return number;
}

}  // namespace

bool BaseComboBoxRow::hasValue(const nlohmann::json& other) const {
  // Two texts compare as written: "1" and "1.0" differ, though each equals the number 1.
  if (value.is_string() && other.is_string()) return value == other;
  const auto a = asNumber(value);
  const auto b = asNumber(other);
  if (a && b) return *a == *b;
  return value == other;
}

void BaseComboBoxRow::reportSelected() {
  ComboBoxEvent e(ComboBoxEvent::ON_ROW_SELECTED);
  e.row_mc = this;
  dispatchEvent(e);
}

void BaseComboBoxRow::reportPressed() {
  ComboBoxEvent e(ComboBoxEvent::ON_ROW_PRESSED);
  e.row_mc = this;
  dispatchEvent(e);
}
