#pragma once
#include <SDL.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "runtime/Color.h"
#include "runtime/DamageRegion.h"
#include "runtime/Container.h"
#include "runtime/Loop.h"
#include "runtime/PointerEvent.h"

namespace rt {

class Display;
class RenderContext;
class ScreenBuffer;
class TextInputTarget;

// The root of the shown display tree: its coordinates are screen pixels. As the loop's frame
// participant it turns platform events into pointer, key and stage events, advances timelines
// and renders the tree. Without a display it still takes input handed to it (tests) and draws
// nothing.
class Stage : public Container, public FrameParticipant {
 public:
  // Plain events dispatched on the stage.
  static constexpr const char* RESIZE = "resize";
  static constexpr const char* ACTIVATE = "activate";
  static constexpr const char* DEACTIVATE = "deactivate";
  static constexpr const char* QUIT = "quit";

  Stage();
  ~Stage() override;

  // Shows the tree on `display` (null: none). The display must outlive the stage or be detached.
  void setDisplay(Display* display);
  Display* display() const { return display_; }
  RenderContext* renderContext() const { return context_.get(); }
  // The frame on screen as render() left it; null without a display.
  ScreenBuffer* screenBuffer() const { return screen_.get(); }

  // The display's size in pixels; without a display, what setSize gave.
  int stageWidth() const { return width_; }
  int stageHeight() const { return height_; }
  void setSize(int width, int height);
  void setBackground(Color c);

  // ---- Pointer ----
  // The pointer's last position in stage pixels.
  Point pointerPosition() const { return pointer_; }
  // Input in stage pixels, as the platform events deliver it; tests call these directly.
  void pointerDown(Point p, bool touch = false);
  void pointerMove(Point p, bool touch = false);
  void pointerUp(Point p, bool touch = false);
  // The mouse wheel, at the pointer's last position: `notches` positive away from the user.
  void wheel(double notches);
  // The object a press at `p` lands on; the stage itself when nothing else takes it.
  DisplayObject* objectUnder(Point p);

  // ---- Keys and text ----
  void keyDown(SDL_Keycode key, bool repeat = false);
  void keyUp(SDL_Keycode key);
  void textInput(const std::string& utf8);
  // Focuses a display object that is a TextInputTarget taking the focus; anything else (or null)
  // clears the focus.
  void setFocus(DisplayObject* object);
  DisplayObject* focus() const;

  // ---- Foreground ----
  bool active() const { return active_; }
  void setActive(bool active);

  // One platform event.
  void handleEvent(const SDL_Event& event);

  // Clears the display and draws the whole tree, without presenting (a screenshot reads this).
  void drawFrame();
  // The next render draws and presents a whole frame even if the tree did not change (the
  // window's contents were lost or exposed).
  void requestFrame() { frameWanted_ = true; }
  // Frames drawn and presented by render() so far; a tick in which nothing changed presents none.
  std::uint64_t framesPresented() const { return framesPresented_; }
  // The pixels the last presented frame drew: the whole screen, or the few rectangles in which
  // something changed when they were small enough to draw alone (see
  // ScreenBuffer::partialFrameLimit); and their bounds.
  const DamageRegion& lastFrameRegion() const { return lastFrameRegion_; }
  SDL_Rect lastFrameArea() const { return lastFrameRegion_.bounds(); }
  // Decodes the large pictures under `subtree` off the loop before they are first drawn; `ready`
  // runs when they have arrived (at once without a display). See RenderContext::decodeAhead.
  void decodeAhead(DisplayObject& subtree, std::function<void()> ready);
  // Lets go of the textures nothing on the stage shows (see RenderContext::dropTexturesNotShown):
  // once a screen has been replaced, before the next one's pictures decode.
  void dropTexturesNotShown();

  // FrameParticipant
  void pollInput() override;
  void advanceTimelines() override;
  void render() override;
  bool quitRequested() const override { return quitRequested_; }
  void requestQuit() { quitRequested_ = true; }

 private:
  // An object the stage remembers across events without keeping it alive.
  struct Tracked {
    std::weak_ptr<DisplayObject> weak;
    DisplayObject* raw = nullptr;
  };
  Tracked track(DisplayObject* o);
  DisplayObject* resolve(const Tracked& t) const;
  void dispatchBubbling(DisplayObject* target, PointerEvent& event);
  void dispatchPointer(const char* type, DisplayObject* target, Point p, bool touch,
                       DisplayObject* related = nullptr);
  void updateHover(Point p, bool touch);
  void setHover(DisplayObject* over, Point p, bool touch);
  void updateCursor();
  void focusFromPress(DisplayObject* target);
  void handleWindowEvent(const SDL_WindowEvent& e);
  void handleKey(const SDL_KeyboardEvent& e);
  Point fromWindowPoint(int x, int y) const;
  Point fromTouch(float x, float y) const;
  void syncSizeWithDisplay();
  struct Redraw {
    std::optional<DamageRegion> area;  // none: the whole frame
    bool keep = true;              // see ScreenBuffer::begin
  };
  Redraw whatToRedraw(std::uint64_t since);
  void clearTarget(const SDL_Rect* area);

  Display* display_ = nullptr;
  std::unique_ptr<RenderContext> context_;
  std::unique_ptr<ScreenBuffer> screen_;
  int width_ = 0, height_ = 0;
  Color background_{0, 0, 0};
  Point pointer_;
  Tracked pressed_;
  Tracked hovered_;
  Tracked focused_;
  TextInputTarget* focusTarget_ = nullptr;
  bool fingerDown_ = false;
  SDL_FingerID finger_ = 0;
  bool active_ = true;
  bool quitRequested_ = false;
  SDL_Cursor* handCursor_ = nullptr;
  bool handShown_ = false;
  bool frameWanted_ = true;
  std::uint64_t frameEpoch_ = 0;  // changes stamped at or after it are not on screen yet
  std::uint64_t drawnFontGeneration_ = 0;
  std::uint64_t framesPresented_ = 0;
  DamageRegion lastFrameRegion_;
};

using StagePtr = std::shared_ptr<Stage>;

}  // namespace rt
