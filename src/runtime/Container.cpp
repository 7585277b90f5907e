/*
 * Keeps an ordered list of shared children, each with a raw pointer back to its container. Every
 * way in or out of the list updates both sides, and marks what changed so the screen is redrawn.
 * Adding goes through removal from the old parent first, so a child sits in one list at a time.
 * Hit tests walk the list from the top down, ticks from the bottom up.
 */
#include "runtime/Container.h"

#include <algorithm>

namespace rt {

Container::~Container() {
  // Children may outlive the container through other shared pointers, and would be left with a
  // dangling parent.
  for (auto& c : children_) c->parent_ = nullptr;
}

DisplayObjectPtr Container::addChild(DisplayObjectPtr child) {
  // Counts the list as it will be once the child has left it: moving one of 3 gives index 2.
  const std::size_t end = children_.size() - (child && child->parent_ == this ? 1 : 0);
  return addChildAt(std::move(child), end);
}

DisplayObjectPtr Container::addChildAt(DisplayObjectPtr child, std::size_t index) {
  if (!child || child.get() == this) return child;
  DisplayObjectPtr keep = child;  // removal below may drop the last other reference
  if (child->parent_) child->parent_->removeChild(child.get());
  // Clamped only now, since the removal above may have shortened this very list.
  index = std::min(index, children_.size());
  children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), child);
  child->parent_ = this;
  // The child may have been stamped before it came here, which would stop the stamps short of us.
  child->markChanged();
  markSubtreeChanged();
  return keep;
}

bool Container::removeChild(const DisplayObject* child) {
  const int i = getChildIndex(child);
  if (i < 0) return false;
  removeChildAt(static_cast<std::size_t>(i));
  return true;
}

DisplayObjectPtr Container::removeChildAt(std::size_t index) {
  if (index >= children_.size()) return nullptr;
  // Holds the child past the erase, which may drop the last other reference.
  DisplayObjectPtr c = children_[index];
  children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
  c->parent_ = nullptr;
  vacate(*c);
  return c;
}

void Container::removeChildren() {
  if (children_.empty()) return;
  // The list is emptied before any child is let go, so it never shows children whose parent is
  // already cleared.
  auto old = std::move(children_);
  children_.clear();
  for (auto& c : old) {
    c->parent_ = nullptr;
    vacate(*c);
  }
}

DisplayObjectPtr Container::getChildByName(std::string_view name) const {
  for (const auto& c : children_) {
    if (c->name() == name) return c;
  }
  return nullptr;
}

DisplayObjectPtr Container::findByPath(std::string_view path) const {
  const auto slash = path.find('/');
  // Without a slash, substr takes the whole path as one name.
  DisplayObjectPtr first = getChildByName(path.substr(0, slash));
  if (!first || slash == std::string_view::npos) return first;
  const Container* c = first->asContainer();
  return c ? c->findByPath(path.substr(slash + 1)) : nullptr;
}

int Container::getChildIndex(const DisplayObject* child) const {
  for (std::size_t i = 0; i < children_.size(); ++i) {
    if (children_[i].get() == child) return static_cast<int>(i);
  }
  return -1;
}

void Container::setChildIndex(const DisplayObject* child, std::size_t index) {
  const int from = getChildIndex(child);
  if (from < 0) return;
  DisplayObjectPtr c = children_[static_cast<std::size_t>(from)];
  children_.erase(children_.begin() + from);
  // The index counts places with the child already taken out: of 3 children, an index of 5 becomes
  // 2, the top.
  index = std::min(index, children_.size());
  children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), c);
  if (index != static_cast<std::size_t>(from)) c->markChanged();
}

void Container::vacate(DisplayObject& child) {
  // United with what earlier removals left, so none of those areas is lost.
  drawn_.vacated = drawn_.vacated.united(child.drawn_.all);
  markSubtreeChanged();
}

bool Container::contains(const DisplayObject* descendant) const {
  for (const DisplayObject* p = descendant; p; p = p->parent()) {
    if (p == this) return true;
  }
  return false;
}

DisplayObject* Container::hitTestPoint(Point global, bool forPointer) const {
  if (!visible() || !insideMask(global)) return nullptr;
  if (forPointer && isUsedAsMask()) return nullptr;
  const bool childrenTakePresses = !forPointer || mouseChildren_;
  // Topmost first; a child not taking presses lets the press through to what lies below.
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
    const DisplayObject& child = **it;
    if (child.isUsedAsMask()) continue;
    if (childrenTakePresses) {
      if (DisplayObject* hit = child.hitTestPoint(global, forPointer)) return hit;
    } else if (child.hitTestPoint(global, false)) {
      return mouseEnabled() ? const_cast<Container*>(this) : nullptr;
    }
  }
  return DisplayObject::hitTestPoint(global, forPointer);
}

std::vector<DisplayObjectPtr> Container::childrenTakingTicks() const {
  std::vector<DisplayObjectPtr> taking;
  for (const auto& c : children_) {
    if (c->takesTicks()) taking.push_back(c);
  }
  return taking;
}

void Container::advanceFrame() {
  for (const auto& c : childrenTakingTicks()) {
    // An earlier child's tick may have removed this one; the copied list keeps it alive, but it
    // must not advance.
    if (c->parent_ == this) c->advanceFrame();
  }
}

}  // namespace rt
