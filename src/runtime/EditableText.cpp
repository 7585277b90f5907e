/*
 * Turns typed characters and editing keys into edits of a single line of text, and draws a
 * blinking caret while the field is focused and editable. Typing and deleting build a new string,
 * hand it to setText and then go through textEdited, which restarts the blink and dispatches
 * CHANGE. The focus flag changes only in onFocusChanged, so releasing the focus ends there whether
 * or not a stage is involved.
 */
#include "runtime/EditableText.h"

#include <algorithm>
#include <cmath>

#include "runtime/Loop.h"
#include "runtime/Stage.h"
#include "runtime/Utf8.h"

namespace rt {

EditableText::EditableText() = default;
EditableText::~EditableText() = default;

void EditableText::setEditable(bool on) {
  editable_ = on;
  if (!on) releaseFocus();
}

void EditableText::releaseFocus() {
  Stage* s = stage();
  if (s && s->focus() == this) {
    s->setFocus(nullptr);  // tells us through onFocusChanged
  } else {
    // Off the stage, or with the focus elsewhere, no call from the stage would clear the flag;
    // this does nothing if it is already false.
    onFocusChanged(false);
  }
}

void EditableText::setRestrict(std::string spec) {
  allowed_ = CharacterSet(spec);
  restrictSpec_ = std::move(spec);
}

bool EditableText::typeText(std::string_view utf8) {
  if (!editable_) return false;
  std::string next = text();
  std::size_t count = codePointCount(next);
  bool added = false;
  for (char32_t c : decodeUtf8(utf8)) {
    // Refused characters don't use up the limit: with maxChars_ 5, digits disallowed and "abc"
    // present, typing "d1ef" gives "abcde".
    if (maxChars_ > 0 && count >= maxChars_) break;
    if (!accepts(c)) continue;
    appendUtf8(next, c);
    ++count;
    added = true;
  }
  if (!added) return false;
  setText(std::move(next));
  textEdited();
  return true;
}

bool EditableText::deleteBackward() {
  if (!editable_ || text().empty()) return false;
  std::string next = text();
  next.erase(lastCodePointStart(next));
  setText(std::move(next));
  textEdited();
  return true;
}

bool EditableText::accepts(char32_t c) const {
  const bool control = c < 0x20 || (c >= 0x7F && c < 0xA0);
  return !control && c != 0xFFFD && allowed_.allows(c);
}

void EditableText::textEdited() {
  restartBlink();
  Event e(CHANGE);
  dispatchEvent(e);
}

void EditableText::onTextInput(const std::string& utf8) { typeText(utf8); }

void EditableText::onKey(SDL_Keycode key) {
  if (key == SDLK_BACKSPACE) {
    deleteBackward();
  } else if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
    releaseFocus();
  }
}

void EditableText::onFocusChanged(bool focused) {
  // A repeated notification must not dispatch a second event.
  if (focused == focused_) return;
  focused_ = focused;
  restartBlink();
  changed();  // an overflowing line shows its end while focused
  Event e(focused ? FOCUS_IN : FOCUS_OUT);
  dispatchEvent(e);
}

void EditableText::restartBlink() { blinkStartMs_ = nowMs(); }

double EditableText::nowMs() { return Loop::exists() ? Loop::current().clock().nowMs() : 0; }

bool EditableText::caretVisible() const {
  if (!focused_ || !editable_) return false;
  // 700 ms after a restart the phase is 700, so the caret is hidden; at 1300 ms it is 300, so it
  // shows again.
  const double phase = std::fmod(nowMs() - blinkStartMs_, 2 * kCaretBlinkMs);
  return phase < kCaretBlinkMs;
}

void EditableText::advanceFrame() {
  // The caret blinks on the clock: a frame is due each time it turns on or off.
  const bool shown = caretVisible();
  if (shown == caretShown_) return;
  caretShown_ = shown;
  markChanged();
}

void EditableText::drawContent(RenderContext& ctx, const Matrix& toScreen, double alpha) {
  TextField::drawContent(ctx, toScreen, alpha);
  const double height = layout().lineHeight();
  if (!caretVisible() || height <= 0) return;
  const Color colour = color();
  // The cached bar has its height and colour baked in, so a change of either makes it stale.
  if (height != caretHeight_ || !(colour == caretColour_)) {
    caretHeight_ = height;
    caretColour_ = colour;
    caret_.invalidate();
  }
  const auto produceCaret = [height, colour](RasterScale scale) {
    const int w = std::max(1, static_cast<int>(std::lround(kCaretWidth * scale.x)));
    const int h = std::max(1, static_cast<int>(std::lround(height * scale.y)));
    SurfacePtr bar = makeArgbSurface(w, h);
    if (bar) SDL_FillRect(bar.get(), nullptr, SDL_MapRGBA(bar->format, colour.r, colour.g, colour.b, 255));
    // The scale returned is the one really reached after rounding: at scale 1 the 1.5 wide caret
    // becomes 2 pixels, so 2 / 1.5 is reported, not 1.
    return RasterImage{std::move(bar), {}, w / kCaretWidth, h / height};
  };
  const Matrix at{1, 0, 0, 1, std::max(kGutter, lineEndX()), kGutter};
  ctx.drawCached(caret_, produceCaret, toScreen * at, alpha);
}

}  // namespace rt
