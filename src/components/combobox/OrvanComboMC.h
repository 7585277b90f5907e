#pragma once
#include "kit/components/combobox/BaseComboBox.h"

// The application's combo box: a closed box ("area_mc" takes the tap, "label_txt" shows the
// label, "flecha_mc" is drawn only) over its list "menu_mc".
class OrvanComboMC : public BaseComboBox {
 public:
  static constexpr const char* ROW_LINKAGE = "orvanComboRow_mc";

  bool pressed = false;

  void enable() override;
  void disable() override;
  void openSubMenu() override;
  void closeSubMenu() override;
  void setLabel(const std::string& text) override;

 protected:
  void onConstructed() override;

 private:
  rt::DisplayObject* area() const;

  rt::Connections area_;
};
