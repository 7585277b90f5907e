#pragma once
#include "kit/components/combobox/BaseComboBoxRow.h"

// A row of the application's lists: its label and the highlight of the chosen row.
class OrvanComboRowMC : public BaseComboBoxRow {
 public:
  void enable() override;
  void disable() override;
  void setLabel(const std::string& text) override;
  void setSelected(bool on) override;

 protected:
  void onConstructed() override;

 private:
  rt::Connections pointer_;
};
