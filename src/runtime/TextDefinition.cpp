/*
 * Turns a text definition into a live field: makeField picks the type, then createTextField copies
 * over the settings that both types share.
 */
#include "runtime/TextDefinition.h"

#include "runtime/EditableText.h"

namespace rt {

namespace {

TextFieldPtr makeField(const TextDefinition& d) {
  // maxChars and restrictChars are ignored for a field that is not editable.
  if (!d.editable) return std::make_shared<TextField>();
  auto field = std::make_shared<EditableText>();
  field->setMaxChars(d.maxChars);
  field->setRestrict(d.restrictChars);
  return field;
}

}  // namespace

TextFieldPtr createTextField(const TextDefinition& d) {
  TextFieldPtr field = makeField(d);
  field->setBoxSize(d.width, d.height);
  field->setText(d.text);
  field->setFont(d.font);
  field->setSize(d.size);
  field->setColor(d.color);
  field->setBold(d.bold);
  field->setOutline(d.outlineWidth, d.outlineColor);
  field->setAlign(d.align);
  // Editable wins over multiline, so a field that is typed into stays on one line.
  field->setMultiline(d.multiline && !d.editable);
  field->setWordWrap(d.wordWrap);
  field->setAutoSize(d.autoSize);
  field->setSelectable(d.selectable);
  return field;
}

}  // namespace rt
