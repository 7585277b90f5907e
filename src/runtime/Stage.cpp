/*
 * Turns SDL events into pointer, key, text and stage events on the display tree, and redraws the
 * tree when something in it changed. pollInput() empties the event queue through handleEvent(),
 * whose branches share one pointer position and one hovered, pressed and focused object. These are
 * remembered as weak references that resolve() turns back into pointers, because listeners may
 * destroy objects between events. render() then chooses between drawing nothing, a few rectangles
 * or the whole frame. The render context and screen buffer exist only while a display is attached,
 * and drawing does nothing without them.
 */
#include "runtime/Stage.h"

#include "runtime/Display.h"
#include "runtime/FontRegistry.h"
#include "runtime/Foreground.h"
#include "runtime/KeyEvent.h"
#include "runtime/RenderContext.h"
#include "runtime/ScreenBuffer.h"
#include "runtime/TextInputTarget.h"

namespace rt {

namespace {
bool isEditingKey(SDL_Keycode k) {
  switch (k) {
    case SDLK_BACKSPACE: case SDLK_DELETE: case SDLK_LEFT: case SDLK_RIGHT:
    case SDLK_HOME: case SDLK_END: case SDLK_RETURN: case SDLK_KP_ENTER: case SDLK_TAB:
      return true;
    default:
      return false;
  }
}
}  // namespace

Stage::Stage() = default;

Stage::~Stage() {
  setDisplay(nullptr);
}

void Stage::setDisplay(Display* display) {
  if (display == display_) return;
  // Both were built on the old display's renderer, so they go before display_ changes. The
  // destructor relies on this path too, by passing null.
  screen_.reset();
  context_.reset();
  if (handCursor_) {
    // The default cursor is put back first so that SDL is not left showing the one being freed.
    SDL_SetCursor(SDL_GetDefaultCursor());
    SDL_FreeCursor(handCursor_);
    handCursor_ = nullptr;
    handShown_ = false;
  }
  display_ = display;
  if (!display_) return;
  context_ = std::make_unique<RenderContext>(display_->renderer());
  screen_ = std::make_unique<ScreenBuffer>(display_->renderer());
  requestFrame();
  // Desktop SDL starts with text input on; it runs only while an editable object has the focus.
  if (!focusTarget_) SDL_StopTextInput();
  syncSizeWithDisplay();
}

void Stage::syncSizeWithDisplay() {
  if (display_) setSize(display_->pixelWidth(), display_->pixelHeight());
}

void Stage::setSize(int width, int height) {
  // pollInput() comes through here on each tick, so an unchanged size must neither dirty the tree
  // nor send RESIZE.
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  markChanged();
  Event e(RESIZE);
  dispatchEvent(e);
}

void Stage::setBackground(Color c) {
  if (c == background_) return;
  background_ = c;
  markChanged();
}

// ---- Remembered objects ----

Stage::Tracked Stage::track(DisplayObject* o) {
  if (!o) return {};
  return {o->weak_from_this(), o};
}

// Gives null once the object has been destroyed, so callers can compare or dispatch without
// touching a dead pointer.
DisplayObject* Stage::resolve(const Tracked& t) const {
  if (!t.raw) return nullptr;
  if (t.raw == this) return t.raw;  // the stage itself may not be owned by a shared pointer
  return t.weak.expired() ? nullptr : t.raw;
}

// ---- Pointer ----

DisplayObject* Stage::objectUnder(Point p) {
  DisplayObject* hit = hitTestPoint(p, true);
  return hit ? hit : this;
}

void Stage::dispatchBubbling(DisplayObject* target, PointerEvent& event) {
  // The whole path is fixed and kept alive first: listeners may take objects out of the tree.
  std::vector<std::pair<DisplayObject*, std::shared_ptr<DisplayObject>>> path;
  for (DisplayObject* o = target; o; o = o->parent()) path.emplace_back(o, o->weak_from_this().lock());
  const Point global = event.stagePosition();
  // Worked out once for the target: listeners on its ancestors also receive the target's local
  // coordinates, not their own.
  const Point local = target->globalToLocal(global);
  event.localX = local.x;
  event.localY = local.y;
  event.target = target;
  for (auto& [object, keep] : path) {
    object->dispatchEvent(event);
    if (event.propagationStopped()) break;
  }
}

void Stage::dispatchPointer(const char* type, DisplayObject* target, Point p, bool touch, DisplayObject* related) {
  if (!target) return;
  PointerEvent e(type, p, {}, touch);
  e.relatedObject = related;
  dispatchBubbling(target, e);
}

void Stage::setHover(DisplayObject* over, Point p, bool touch) {
  DisplayObject* old = resolve(hovered_);
  if (old == over) return;
  // Stored before the events go out, so a listener that causes another hover change is compared
  // with the new object. Each event names the other side as related: moving from A to B sends OUT
  // to A with B, then OVER to B with A.
  hovered_ = track(over);
  dispatchPointer(PointerEvent::POINTER_OUT, old, p, touch, over);
  dispatchPointer(PointerEvent::POINTER_OVER, over, p, touch, old);
  updateCursor();
}

void Stage::updateHover(Point p, bool touch) {
  DisplayObject* under = objectUnder(p);
  // The bare stage counts as hovering over nothing, so it gets no OVER or OUT of its own from
  // here.
  setHover(under == this ? nullptr : under, p, touch);
}

void Stage::updateCursor() {
  if (!display_) return;
  bool hand = false;
  // One ancestor asking for the hand is enough, so a plain label inside a button shows it as well.
  for (DisplayObject* o = resolve(hovered_); o && !hand; o = o->parent()) hand = o->useHandCursor();
  if (hand == handShown_) return;
  if (hand && !handCursor_) handCursor_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
  SDL_SetCursor(hand && handCursor_ ? handCursor_ : SDL_GetDefaultCursor());
  handShown_ = hand;
}

// Walks up from the pressed object to the nearest one that takes text. Finding none leaves
// editable null, so a press elsewhere clears the focus.
void Stage::focusFromPress(DisplayObject* target) {
  DisplayObject* editable = nullptr;
  for (DisplayObject* o = target; o && !editable; o = o->parent()) {
    if (dynamic_cast<TextInputTarget*>(o)) {
      editable = o;
    } else if (const auto* area = dynamic_cast<const TextInputArea*>(o)) {
      // An area settles the search even when it names no target; its ancestors are not asked.
      editable = area->textInputTarget();
      break;
    }
  }
  if (editable && editable == focus()) {
    if (display_) SDL_StartTextInput();  // the on-screen keyboard may have been put away
    return;
  }
  setFocus(editable);
}

void Stage::pointerDown(Point p, bool touch) {
  pointer_ = p;
  updateHover(p, touch);
  // Looked up again after the hover events, whose listeners may have moved or removed what was
  // there.
  DisplayObject* target = objectUnder(p);
  // Tracked before the focus changes, because a focus callback may destroy the target. resolve()
  // then gives null and dispatchPointer() skips the event.
  Tracked pressedNow = track(target);
  focusFromPress(target);
  pressed_ = pressedNow;
  dispatchPointer(PointerEvent::POINTER_DOWN, resolve(pressedNow), p, touch);
}

void Stage::pointerMove(Point p, bool touch) {
  pointer_ = p;
  updateHover(p, touch);
  dispatchPointer(PointerEvent::POINTER_MOVE, objectUnder(p), p, touch);
}

void Stage::pointerUp(Point p, bool touch) {
  pointer_ = p;
  updateHover(p, touch);
  DisplayObject* target = objectUnder(p);
  const Tracked released = track(target);
  DisplayObject* pressed = resolve(pressed_);
  // Cleared before any listener runs, so one press can lead to one click at most.
  pressed_ = {};
  dispatchPointer(PointerEvent::POINTER_UP, target, p, touch);
  // A press on A released over B sends UP to B and no click. The released object is resolved only
  // now, so one destroyed by an UP listener is not clicked either.
  if (pressed && pressed == resolve(released)) dispatchPointer(PointerEvent::CLICK, pressed, p, touch);
  // A lifted finger hovers over nothing.
  if (touch) setHover(nullptr, p, touch);
}

void Stage::wheel(double notches) {
  PointerEvent e(PointerEvent::WHEEL, pointer_, {}, false);
  e.wheelDelta = notches;
  dispatchBubbling(objectUnder(pointer_), e);
}

// ---- Keys and text ----

void Stage::setFocus(DisplayObject* object) {
  auto* target = dynamic_cast<TextInputTarget*>(object);
  if (target && !target->takesFocus()) target = nullptr;
  // An object that is no text target, or refuses the focus, is treated like null, so asking for it
  // takes the focus from the current holder.
  if (!target) object = nullptr;
  DisplayObject* old = resolve(focused_);
  if (old == object) return;
  // focusTarget_ is a raw pointer that outlives its object, so it is used only while the tracked
  // object still resolves.
  TextInputTarget* oldTarget = old ? focusTarget_ : nullptr;
  focused_ = track(object);
  focusTarget_ = target;
  if (display_) {
    if (target) SDL_StartTextInput();
    else SDL_StopTextInput();
  }
  if (oldTarget) oldTarget->onFocusChanged(false);
  // The loser's callback may already have moved the focus on; the check keeps this object from
  // being told of a focus it no longer has.
  if (target && resolve(focused_) == object) target->onFocusChanged(true);
}

DisplayObject* Stage::focus() const { return resolve(focused_); }

void Stage::keyDown(SDL_Keycode key, bool repeat) {
  // The field edits first, then listeners on the stage get KEY_DOWN for the same key. focus()
  // guards focusTarget_, which is not reset when its object dies.
  if (focusTarget_ && focus() && isEditingKey(key)) focusTarget_->onKey(key);
  KeyEvent e(KeyEvent::KEY_DOWN, key, repeat);
  dispatchEvent(e);
}

void Stage::keyUp(SDL_Keycode key) {
  KeyEvent e(KeyEvent::KEY_UP, key, false);
  dispatchEvent(e);
}

void Stage::textInput(const std::string& utf8) {
  if (focusTarget_ && focus()) focusTarget_->onTextInput(utf8);
}

namespace {
// Accepts Ctrl or the GUI modifier (Command on a Mac) with V, on whichever platform this runs.
bool isPasteKey(const SDL_Keysym& key) { return key.sym == SDLK_v && (key.mod & (KMOD_CTRL | KMOD_GUI)) != 0; }

std::string clipboardText() {
  if (!SDL_HasClipboardText()) return {};
  // SDL allocates this copy for the caller, who must release it with SDL_free and not with delete.
  char* raw = SDL_GetClipboardText();
  std::string text = raw ? raw : "";
  SDL_free(raw);
  return text;
}
}  // namespace

// ---- Foreground ----

void Stage::setActive(bool active) {
  // Window focus and app background events can both report the same change; only the first gets
  // past this line.
  if (active == active_) return;
  active_ = active;
  Foreground::report(active);
  Event e(active ? ACTIVATE : DEACTIVATE);
  dispatchEvent(e);
}

// ---- Platform events ----

Point Stage::fromWindowPoint(int x, int y) const {
  // Mouse positions come in window units, which differ from pixels on a dense screen. Without a
  // display they are taken as pixels.
  if (!display_) return {double(x), double(y)};
  return display_->pixelDensity().toPixels({double(x), double(y)});
}

// SDL gives finger positions as fractions of the window: 0.5 across a stage 1280 wide is pixel
// 640.
Point Stage::fromTouch(float x, float y) const { return {double(x) * width_, double(y) * height_}; }

void Stage::handleWindowEvent(const SDL_WindowEvent& e) {
  switch (e.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      syncSizeWithDisplay();
      requestFrame();
      break;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED:
      requestFrame();
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      setActive(false);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      setActive(true);
      break;
    case SDL_WINDOWEVENT_LEAVE:
      setHover(nullptr, pointer_, false);  // the mouse left the window
      break;
    default:
      break;
  }
}

void Stage::handleKey(const SDL_KeyboardEvent& e) {
  if (e.type == SDL_KEYUP) {
    keyUp(e.keysym.sym);
    return;
  }
  // The first press is swallowed here, while auto-repeats go on to keyDown(), so holding the key
  // does not flip the window back and forth.
  if (e.keysym.sym == SDLK_F11 && !e.repeat && display_) {
    display_->toggleFullscreen();
    return;
  }
  // Escape leaves full screen, as it does everywhere on the desktop.
  if (e.keysym.sym == SDLK_ESCAPE && !e.repeat && display_ && display_->fullscreen()) {
    display_->toggleFullscreen();
    return;
  }
  // Pasted text reaches the focused field as typing does, through its limit and allowed characters.
  if (isPasteKey(e.keysym) && focus()) {
    // A paste into a field sends no KEY_DOWN. With nothing focused the same keys go through
    // keyDown() like others.
    textInput(clipboardText());
    return;
  }
  keyDown(e.keysym.sym, e.repeat != 0);
}

void Stage::handleEvent(const SDL_Event& ev) {
  switch (ev.type) {
    case SDL_QUIT: {
      // Set before the event goes out, so listeners already see quitRequested() as true.
      quitRequested_ = true;
      Event e(QUIT);
      dispatchEvent(e);
      break;
    }
    case SDL_WINDOWEVENT:
      handleWindowEvent(ev.window);
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      // Kept mask compositions live in target textures, whose pixels are gone.
      if (context_) context_->releaseCompositions();
      if (screen_) screen_->forget();
      requestFrame();
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      setActive(false);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      setActive(true);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Touches arrive as finger events; SDL's mouse copies of them would press twice.
      if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
      if (ev.type == SDL_MOUSEBUTTONDOWN) pointerDown(fromWindowPoint(ev.button.x, ev.button.y));
      else pointerUp(fromWindowPoint(ev.button.x, ev.button.y));
      break;
    case SDL_MOUSEMOTION:
      if (ev.motion.which != SDL_TOUCH_MOUSEID) pointerMove(fromWindowPoint(ev.motion.x, ev.motion.y));
      break;
    case SDL_FINGERDOWN:
      // Only the first finger is the pointer.
      if (fingerDown_) break;
      // finger_ means something only while this is true. Further fingers are ignored until the
      // first lifts, and the next one to go down then becomes the pointer.
      fingerDown_ = true;
      finger_ = ev.tfinger.fingerId;
      pointerDown(fromTouch(ev.tfinger.x, ev.tfinger.y), true);
      break;
    case SDL_FINGERMOTION:
      if (fingerDown_ && ev.tfinger.fingerId == finger_) pointerMove(fromTouch(ev.tfinger.x, ev.tfinger.y), true);
      break;
    case SDL_FINGERUP:
      if (!fingerDown_ || ev.tfinger.fingerId != finger_) break;
      fingerDown_ = false;
      pointerUp(fromTouch(ev.tfinger.x, ev.tfinger.y), true);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      handleKey(ev.key);
      break;
    case SDL_TEXTINPUT:
      textInput(ev.text.text);
      break;
    case SDL_MOUSEWHEEL:
      if (ev.wheel.which == SDL_TOUCH_MOUSEID) break;
      // A flipped wheel reports the opposite sign, so it is negated to keep positive meaning away
      // from the user.
      wheel(ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -ev.wheel.preciseY : ev.wheel.preciseY);
      break;
    default:
      break;
  }
}

// ---- Frame ----

void Stage::pollInput() {
  // A focused object taken off the stage loses the focus.
  if (DisplayObject* f = focus(); f && f->stage() != this) setFocus(nullptr);
  // Without SDL's event subsystem there is no queue to read; input can still be handed to the
  // stage directly.
  if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) handleEvent(ev);
  // The drawable can change without a size event (full screen refused by a missing window
  // manager, a move to a screen of another density); the layout follows what is really drawn.
  syncSizeWithDisplay();
}

void Stage::advanceTimelines() { advanceFrame(); }

void Stage::drawFrame() {
  if (!context_) return;
  // Null selects the window's own target, so this draws past the screen buffer and leaves its
  // record of the last frame alone.
  SDL_SetRenderTarget(display_->renderer(), nullptr);
  clearTarget(nullptr);
  context_->countTick();
  context_->drawTree(*this);
}

void Stage::clearTarget(const SDL_Rect* area) {
  SDL_Renderer* r = display_->renderer();
  // A clip left over from earlier drawing would cut the fill short.
  SDL_RenderSetClipRect(r, nullptr);
  // Without blending, the fill replaces old pixels outright.
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r, background_.r, background_.g, background_.b, 255);
  if (area) SDL_RenderFillRect(r, area);
  else SDL_RenderClear(r);
}

void Stage::dropTexturesNotShown() {
  if (context_) context_->dropTexturesNotShown(*this);
}

void Stage::decodeAhead(DisplayObject& subtree, std::function<void()> ready) {
  if (context_) {
    // Pictures that arrive change what the screen shows without touching the tree.
    context_->decodeAhead(subtree, [this, ready = std::move(ready)] {
      requestFrame();
      if (ready) ready();
    });
  } else if (ready) {
    ready();
  }
}

// An area with rectangles means a partial frame, an empty area means no frame, and no area means a
// whole one. Needs a display, which render() has checked.
Stage::Redraw Stage::whatToRedraw(std::uint64_t since) {
  const PartialFrameLimit limit = screen_->partialFrameLimit(width_, height_);
  const std::optional<DamageRegion> changed = context_->changedArea(*this, since, limit);
  if (!changed) return {std::nullopt, false};
  if (changed->empty()) return {changed, true};  // nothing on show changed
  // The buffer may answer with a different region from the one that changed, so the limit is
  // tested on its answer as well.
  std::optional<DamageRegion> area = screen_->areaToDraw(*changed, width_, height_);
  if (!area || limit.exceededBy(*area)) return {};  // kept from now on
  return {std::move(area), true};
}

void Stage::render() {
  if (!context_) return;
  const std::uint64_t fonts = FontRegistry::shared().generation();
  // Fonts registered later change how fields draw without touching the fields.
  const bool wanted = frameWanted_ || fonts != drawnFontGeneration_;
  const std::uint64_t since = frameEpoch_;
  // Changes made from now on, while this frame is drawn, belong to the next one.
  frameEpoch_ = startEpoch();
  // Nothing to draw, but the tick is still counted in the context.
  if (!wanted && !changedSince(since)) {
    context_->countTick(this);
    return;
  }
  // Cleared before drawing, so a requestFrame() made while this frame is drawn still holds for the
  // next.
  frameWanted_ = false;
  drawnFontGeneration_ = fonts;
  // A requested frame or new fonts call for a whole frame whatever the tree says, so the search
  // for changes is skipped.
  const Redraw redraw = wanted ? Redraw{} : whatToRedraw(since);
  const std::optional<DamageRegion>& area = redraw.area;
  // frameEpoch_ has already moved on, so these hidden changes are not looked at again on the next
  // tick.
  if (area && area->empty()) {
    context_->countTick(this);  // what changed is not on show
    return;
  }
  screen_->begin(width_, height_, redraw.keep);
  context_->countTick(this);
  if (area) {
    for (const SDL_Rect& part : area->rects()) context_->drawTreeWithin(*this, part, [&] { clearTarget(&part); });
  } else {
    clearTarget(nullptr);
    context_->drawTree(*this, true);
  }
  // A whole frame is recorded as one rectangle of stage size, so present() and lastFrameArea()
  // need no special case.
  lastFrameRegion_ = area ? *area : DamageRegion(SDL_Rect{0, 0, width_, height_});
  screen_->present(lastFrameRegion_);
  ++framesPresented_;
}

}  // namespace rt
