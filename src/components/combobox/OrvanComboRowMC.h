#pragma once
#include "kit/components/combobox/BaseComboBoxRow.h"

// A row of the application's lists: its label and the highlight of the chosen row.
class OrvanComboRowMC : public BaseComboBoxRow {
 public:
  ~OrvanComboRowMC() override;

  void enable() override;
  void disable() override;
  void setLabel(const std::string& text) override;
  void setSelected(bool on) override;

 protected:
  void onConstructed() override;

 private:
  rt::ListenerId clickListener_ = 0;
  rt::ListenerId downListener_ = 0;
};
