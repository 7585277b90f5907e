#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/Easing.h"
#include "runtime/EventDispatcher.h"
#include "runtime/Geometry.h"
#include "runtime/Tweener.h"

namespace rt {

class Container;
class Stage;
class RenderContext;

// A node of the retained display tree. Objects are shared: code may hold a child it found by
// name for as long as it likes. The parent link is weak.
class DisplayObject : public EventDispatcher, public std::enable_shared_from_this<DisplayObject> {
 public:
  DisplayObject();
  ~DisplayObject() override;

  // Transform, relative to the parent. Rotation in degrees, clockwise (y grows downward).
  double x() const { return x_; }
  double y() const { return y_; }
  double scaleX() const { return scaleX_; }
  double scaleY() const { return scaleY_; }
  double rotation() const { return rotation_; }
  void setX(double v) { assign(x_, v); }
  void setY(double v) { assign(y_, v); }
  void setPosition(double px, double py) {
    assign(x_, px);
    assign(y_, py);
  }
  void setScaleX(double v) { assign(scaleX_, v); }
  void setScaleY(double v) { assign(scaleY_, v); }
  void setScale(double v) {
    assign(scaleX_, v);
    assign(scaleY_, v);
  }
  void setRotation(double degrees);

  // Opacity 0..1; what is drawn uses the product down the tree.
  double alpha() const { return alpha_; }
  void setAlpha(double v);
  double concatenatedAlpha() const;

  bool visible() const { return visible_; }
  void setVisible(bool v);

  // Instance name ("btnJugar_mc").
  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }

  Container* parent() const { return parent_; }
  // The stage this object is shown on, or null when it is not in a shown tree.
  Stage* stage() const;
  void removeFromParent();

  // Pointer switches: whether this object takes presses itself (containers: see mouseChildren).
  bool mouseEnabled() const { return mouseEnabled_; }
  void setMouseEnabled(bool v) { mouseEnabled_ = v; }
  // Hand cursor over this object (desktop).
  bool useHandCursor() const { return useHandCursor_; }
  void setUseHandCursor(bool v) { useHandCursor_ = v; }

  // Clips what this object draws (and where it takes presses) to what the mask draws. The mask
  // itself is not drawn. Null removes the mask.
  void setMask(std::shared_ptr<DisplayObject> mask);
  const std::shared_ptr<DisplayObject>& mask() const { return mask_; }
  bool isUsedAsMask() const { return !maskUsers_.empty(); }

  // ---- Change tracking ----
  // What this object draws changed: it, its ancestors and the objects it masks are stamped
  // with the current epoch, so the stage knows a frame is due and cached composites of the
  // subtrees above know they are stale. Setters call it when a value really changes; a class
  // whose drawing depends on state of its own calls it when that state changes.
  void markChanged();
  // Only this object's own transform, opacity or visibility changed: what it draws in its own
  // coordinates is the same, so a composite of it kept by the renderer still holds.
  void markPlacementChanged();
  // Whether this object or anything under it (or its mask) changed since `epoch` began.
  bool changedSince(std::uint64_t epoch) const { return changedEpoch_ >= epoch; }
  // The same without this object's own transform, opacity and visibility.
  bool contentChangedSince(std::uint64_t epoch) const { return contentEpoch_ >= epoch; }
  // Whether this object's own drawing or placement changed since `epoch` began (not merely
  // something under it): what it covered on screen then and what it covers now both need redrawing.
  bool changedItselfSince(std::uint64_t epoch) const { return ownChangeEpoch_ >= epoch; }
  // Starts a new epoch and returns it: changes from now on are stamped with it.
  static std::uint64_t startEpoch();
  static std::uint64_t currentEpoch();

  // Where the last frame drew this object on the screen, in pixels, kept by the renderer so that
  // a frame can redraw only what changed. `own` is its own drawing, `all` adds its children's;
  // `vacated` is what children taken away since then covered; `opaque`, part of `own` that hides
  // what lies under it.
  struct DrawnArea {
    Rect own;
    Rect all;
    Rect vacated;
    Rect opaque;                   // pixels its own drawing covers with opaque pixels
    std::uint64_t walk = 0;        // the renderer's walk that noted it
    std::uint64_t hiddenWalk = 0;  // the renderer's walk that found it hidden under opaque drawing
  };
  DrawnArea& drawnArea() { return drawn_; }

  // Geometry.
  Matrix localMatrix() const { return Matrix::fromTransform(x_, y_, scaleX_, scaleY_, rotation_); }
  // From this object's coordinates to the stage's (screen pixels).
  Matrix concatenatedMatrix() const;
  Point localToGlobal(Point p) const;
  Point globalToLocal(Point p) const;
  // Bounds of what this object and its children draw, in `space`'s coordinates (null: the
  // stage's). Invisible children are left out.
  Rect getBounds(const DisplayObject* space) const;
  // Bounds in this object's own coordinates.
  Rect localBounds() const;
  // Width and height in the parent's coordinates; setting them changes the scale.
  double width() const;
  double height() const;
  void setWidth(double w);
  void setHeight(double h);

  // Named numeric properties for tweens and data-driven code: "x", "y", "scaleX", "scaleY",
  // "rotation", "alpha", "width", "height"; subclasses may add their own.
  virtual bool setProperty(std::string_view property, double value);
  virtual std::optional<double> getProperty(std::string_view property) const;

  // Tweens named properties of this object on the current loop's tweener. A new tween of a
  // property replaces a running one on it (whose completion is then dropped).
  TweenId tweenTo(std::initializer_list<std::pair<std::string, double>> targets, double seconds,
                  Easing easing = Easing::quadOut(), std::function<void()> onComplete = nullptr);
  void killTweens();

  // The topmost object under a point in stage coordinates that takes the press, honouring
  // visibility, masks and the pointer switches; null when none. `forPointer` false ignores the
  // pointer switches (pure drawn-shape test).
  virtual DisplayObject* hitTestPoint(Point global, bool forPointer) const;

  // ---- For subclasses and the renderer ----
  // Bounds of this object's own drawing (without children), in its own coordinates.
  virtual Rect contentBounds() const { return {}; }
  // Whether this object's own drawing covers a point of its own coordinates (transparent
  // pixels do not count).
  virtual bool hitsContent(Point /*local*/) const { return false; }
  // Draws this object's own content (children are drawn by their container).
  virtual void drawContent(RenderContext& /*ctx*/, const Matrix& /*toScreen*/, double /*alpha*/) {}
  // One tick of this object's timeline, for clips; called once per tick for shown objects.
  virtual void advanceFrame() {}
  // Whether advanceFrame() does anything: what overrides one overrides both.
  virtual bool takesTicks() const { return false; }
  virtual Container* asContainer() { return nullptr; }
  virtual const Container* asContainer() const { return nullptr; }

 protected:
  // Whether a stage point lies inside this object's mask (true when it has none).
  bool insideMask(Point global) const;

 private:
  friend class Container;
  template <class T>
  void assign(T& field, T value) {
    if (field == value) return;
    field = value;
    markPlacementChanged();
  }

  double x_ = 0, y_ = 0, scaleX_ = 1, scaleY_ = 1, rotation_ = 0, alpha_ = 1;
  bool visible_ = true;
  bool mouseEnabled_ = true;
  bool useHandCursor_ = false;
  std::string name_;
  Container* parent_ = nullptr;
  std::shared_ptr<DisplayObject> mask_;
  std::vector<DisplayObject*> maskUsers_;  // objects this one masks; they unregister when they go
  // Stamps this object and its ancestors as having something changed under them.
  void markSubtreeChanged();

  std::uint64_t changedEpoch_ = 0;
  std::uint64_t contentEpoch_ = 0;
  std::uint64_t ownChangeEpoch_ = 0;
  DrawnArea drawn_;
};

using DisplayObjectPtr = std::shared_ptr<DisplayObject>;

}  // namespace rt
