#pragma once
#include "runtime/Event.h"
#include "runtime/Geometry.h"

namespace rt {

class DisplayObject;

// Mouse and touch as one pointer. Pointer events start at the object under the pointer (the
// stage when nothing there takes presses) and bubble up to the stage, so a listener on a button
// hears presses on its face, and one on the stage hears every press and release.
class PointerEvent : public Event {
 public:
  static constexpr const char* POINTER_DOWN = "pointerDown";
  static constexpr const char* POINTER_UP = "pointerUp";
  static constexpr const char* POINTER_MOVE = "pointerMove";
  // Down and up on the same object.
  static constexpr const char* CLICK = "click";
  // The object under the pointer changed: OUT on the one left, then OVER on the one entered.
  static constexpr const char* POINTER_OVER = "pointerOver";
  static constexpr const char* POINTER_OUT = "pointerOut";
  // The mouse wheel turned over the object; `wheelDelta` says how far.
  static constexpr const char* WHEEL = "wheel";

  PointerEvent(std::string type, Point stagePosition, Point local, bool byTouch)
      : Event(std::move(type)), stageX(stagePosition.x), stageY(stagePosition.y), localX(local.x), localY(local.y),
        touch(byTouch) {}

  // The pointer in stage (screen) pixels.
  double stageX = 0;
  double stageY = 0;
  // The pointer in the target object's own units.
  double localX = 0;
  double localY = 0;
  bool touch = false;
  // OVER: the object left; OUT: the object entered (null: none).
  DisplayObject* relatedObject = nullptr;
  // WHEEL: notches turned, positive away from the user (the content goes back up).
  double wheelDelta = 0;

  Point stagePosition() const { return {stageX, stageY}; }
};

}  // namespace rt
