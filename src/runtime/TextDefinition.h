#pragma once
#include <cstddef>
#include <string>

#include "runtime/Color.h"
#include "runtime/TextField.h"

namespace rt {

// A text field as a package describes it (the "text" symbol kind). Sizes are design units.
struct TextDefinition {
  double width = 100;
  double height = 100;
  std::string text;
  std::string font = "Andika";
  double size = 12;
  Color color;
  bool bold = false;
  // A ring around the glyphs of a one-line field; none when its width is 0.
  double outlineWidth = 0;
  Color outlineColor;
  TextAlign align = TextAlign::Left;
  bool multiline = false;
  bool wordWrap = false;
  AutoSize autoSize = AutoSize::None;
  // A one-line field the child types into.
  bool editable = false;
  std::size_t maxChars = 0;
  std::string restrictChars;
  bool selectable = false;
};

// A new field built from the definition: an EditableText when it is editable.
TextFieldPtr createTextField(const TextDefinition& definition);

}  // namespace rt
