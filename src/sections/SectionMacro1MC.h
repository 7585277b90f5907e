#pragma once
#include "sections/SectionMacroMC.h"

// The healthy-food topic screen, with the orchard's butterflies and bee over its background.
class SectionMacro1MC : public SectionMacroMC {
 public:
  SectionMacro1MC();

 protected:
  void onConstructed() override;
};
