#pragma once
#include "sections/SectionMacroMC.h"

// The hydration topic screen.
class SectionMacro2MC : public SectionMacroMC {
 public:
  SectionMacro2MC();
};
