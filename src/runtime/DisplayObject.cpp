/*
 * Keeps the placement, masking, bounds, hit tests and named properties of display tree nodes.
 * Setters store a value and stamp the object with a process-wide epoch; stamps climb through the
 * parents and across to masked objects, so a caller can ask later what changed. Geometry is
 * computed on demand from the local matrices up the parent chain.
 */
#include "runtime/DisplayObject.h"

#include <cmath>

#include "runtime/Container.h"
#include "runtime/Loop.h"
#include "runtime/Stage.h"

namespace rt {

namespace {
// Wraps into (-180, 180]: 270 becomes -90, and -180 becomes 180. fmod keeps the sign of its input,
// so both ends need a correction.
double normalisedRotation(double degrees) {
  double r = std::fmod(degrees, 360.0);
  if (r > 180) r -= 360;
  if (r <= -180) r += 360;
  return r;
}

// Bounds of an object's drawing and its visible children, through `toSpace`.
Rect boundsThrough(const DisplayObject& o, const Matrix& toSpace) {
  // The visibility and mask role of `o` itself are not checked here, only those of its children,
  // so a hidden object still reports its size.
  Rect r;
  const Rect own = o.contentBounds();
  if (!own.isEmpty()) r = toSpace.applyToRect(own);
  if (const Container* c = o.asContainer()) {
    for (const auto& child : c->children()) {
      if (!child->visible() || child->isUsedAsMask()) continue;
      r = r.united(boundsThrough(*child, toSpace * child->localMatrix()));
    }
  }
  return r;
}
}  // namespace

DisplayObject::DisplayObject() = default;

DisplayObject::~DisplayObject() {
  if (!mask_) return;
  std::erase(mask_->maskUsers_, this);
  mask_->markChanged();  // it may be drawn again, now that it masks nothing
}

void DisplayObject::setRotation(double degrees) { assign(rotation_, normalisedRotation(degrees)); }

void DisplayObject::setAlpha(double v) {
  // NaN compares unequal even to itself, so it would count as a change each time; it is dropped
  // and the old opacity stays.
  if (!std::isnan(v)) assign(alpha_, v);
}

void DisplayObject::setVisible(bool v) { assign(visible_, v); }

namespace {
// Starts above the zero that fresh stamps hold, so an object never marked does not count as
// changed in the first epoch.
std::uint64_t epochNow = 1;
}  // namespace

std::uint64_t DisplayObject::startEpoch() { return ++epochNow; }

std::uint64_t DisplayObject::currentEpoch() { return epochNow; }

void DisplayObject::markChanged() {
  ownChangeEpoch_ = epochNow;
  markSubtreeChanged();
}

void DisplayObject::markSubtreeChanged() {
  // An object whose content is stamped in this epoch has its ancestors stamped too: the walk
  // stops there.
  for (DisplayObject* o = this; o && o->contentEpoch_ != epochNow; o = o->parent_) {
    // Stamped before the mask users are visited, so a chain of masks that leads back here ends
    // instead of recursing forever.
    o->changedEpoch_ = o->contentEpoch_ = epochNow;
    for (DisplayObject* user : o->maskUsers_) user->markChanged();
  }
}

void DisplayObject::markPlacementChanged() {
  ownChangeEpoch_ = epochNow;
  if (changedEpoch_ == epochNow) return;  // its parent and mask users are stamped already
  changedEpoch_ = epochNow;
  for (DisplayObject* user : maskUsers_) user->markChanged();
  // What the parent holds changed, not where the parent itself is drawn.
  if (parent_) parent_->markSubtreeChanged();
}

double DisplayObject::concatenatedAlpha() const {
  double a = std::clamp(alpha_, 0.0, 1.0);
  // Each level is clamped before multiplying: 1.5 above 0.5 gives 0.5, not 0.75.
  for (const Container* p = parent_; p; p = p->parent_) a *= std::clamp(p->alpha_, 0.0, 1.0);
  return a;
}

Stage* DisplayObject::stage() const {
  const DisplayObject* top = this;
  while (top->parent_) top = top->parent_;
  return dynamic_cast<Stage*>(const_cast<DisplayObject*>(top));
}

void DisplayObject::removeFromParent() {
  if (parent_) parent_->removeChild(this);
}

void DisplayObject::setMask(std::shared_ptr<DisplayObject> mask) {
  if (mask == mask_) return;
  // A mask is not drawn: the old one may show again and the new one stops showing.
  if (mask_) {
    // Done before mask_ is replaced, since that may release the last reference to the old mask.
    std::erase(mask_->maskUsers_, this);
    mask_->markChanged();
  }
  mask_ = std::move(mask);
  if (mask_) {
    mask_->maskUsers_.push_back(this);
    mask_->markChanged();
  }
  // The mask's own walk stops early if it was already stamped in this epoch, and a null mask makes
  // no walk at all, so this object is marked directly.
  markChanged();
}

Matrix DisplayObject::concatenatedMatrix() const {
  Matrix m = localMatrix();
  // The parent goes on the left, so a point passes through the innermost transform first.
  for (const Container* p = parent_; p; p = p->parent_) m = p->localMatrix() * m;
  return m;
}

Point DisplayObject::localToGlobal(Point p) const { return concatenatedMatrix().apply(p); }

Point DisplayObject::globalToLocal(Point p) const { return concatenatedMatrix().inverted().apply(p); }

Rect DisplayObject::getBounds(const DisplayObject* space) const {
  Matrix toSpace = concatenatedMatrix();
  if (space) toSpace = space->concatenatedMatrix().inverted() * toSpace;
  return boundsThrough(*this, toSpace);
}

Rect DisplayObject::localBounds() const { return boundsThrough(*this, Matrix{}); }

double DisplayObject::width() const { return boundsThrough(*this, localMatrix()).width; }

double DisplayObject::height() const { return boundsThrough(*this, localMatrix()).height; }

void DisplayObject::setWidth(double w) {
  // Measured as if scaleX were 1, which works even when the current scale is 0. Unrotated content
  // 200 wide set to 50 gets scaleX 0.25; empty content keeps its scale.
  const double unscaled = boundsThrough(*this, Matrix::fromTransform(0, 0, 1, scaleY_, rotation_)).width;
  if (unscaled > 0) setScaleX(w / unscaled);
}

void DisplayObject::setHeight(double h) {
  const double unscaled = boundsThrough(*this, Matrix::fromTransform(0, 0, scaleX_, 1, rotation_)).height;
  if (unscaled > 0) setScaleY(h / unscaled);
}

bool DisplayObject::setProperty(std::string_view p, double v) {
  if (p == "x") setX(v);
  else if (p == "y") setY(v);
  else if (p == "scaleX") setScaleX(v);
  else if (p == "scaleY") setScaleY(v);
  else if (p == "rotation") setRotation(v);
  else if (p == "alpha") setAlpha(v);
  else if (p == "width") setWidth(v);
  else if (p == "height") setHeight(v);
  else return false;
  return true;
}

std::optional<double> DisplayObject::getProperty(std::string_view p) const {
  if (p == "x") return x_;
  if (p == "y") return y_;
  if (p == "scaleX") return scaleX_;
  if (p == "scaleY") return scaleY_;
  if (p == "rotation") return rotation_;
  if (p == "alpha") return alpha_;
  if (p == "width") return width();
  if (p == "height") return height();
  return std::nullopt;
}

TweenId DisplayObject::tweenTo(std::initializer_list<std::pair<std::string, double>> targets, double seconds,
                               Easing easing, std::function<void()> onComplete) {
  // Weak, so a running tween does not keep the object alive. If no shared_ptr owns the object,
  // this is already expired and `alive` reports false.
  std::weak_ptr<DisplayObject> self = weak_from_this();
  std::vector<TweenProperty> props;
  for (const auto& [name, target] : targets) {
    TweenProperty p;
    p.owner = this;
    p.name = name;
    p.target = target;
    p.get = [self, property = name] {
      auto o = self.lock();
      return o ? o->getProperty(property).value_or(0) : 0;
    };
    p.set = [self, property = name](double v) {
      if (auto o = self.lock()) o->setProperty(property, v);
    };
    p.alive = [self] { return !self.expired(); };
    props.push_back(std::move(p));
  }
  return Loop::current().tweens().start(std::move(props), seconds, easing, std::move(onComplete));
}

void DisplayObject::killTweens() { Loop::current().tweens().killTweensOf(this); }

bool DisplayObject::insideMask(Point global) const {
  // Asks with forPointer false because an object used as a mask refuses pointer tests. An
  // invisible mask is hit nowhere, so every point then counts as outside.
  return !mask_ || mask_->hitTestPoint(global, false) != nullptr;
}

DisplayObject* DisplayObject::hitTestPoint(Point global, bool forPointer) const {
  if (!visible_ || !insideMask(global)) return nullptr;
  if (forPointer && (isUsedAsMask() || !mouseEnabled_)) return nullptr;
  if (!hitsContent(globalToLocal(global))) return nullptr;
  return const_cast<DisplayObject*>(this);
}

}  // namespace rt
