// Every text field a tour shot shows, as the font engine draws it at the field's size on screen:
// its glyphs must lie inside the field's box (a one-line field cuts what passes its inner edge),
// inside the screen, and no picture drawn above it may cover them.
#pragma once
#include <string>
#include <vector>

#include "../shell/AppFixture.h"

namespace tour {

struct TextFault {
  std::string field;  // the field's path of instance names
  std::string text;
  std::string what;
};

// The faults of the texts in front: those of the open windows when a window is open, of the
// curtain and what lies over it while the curtain shows, otherwise of every layer.
std::vector<TextFault> textFaults(shelltest::App& app);

}  // namespace tour
