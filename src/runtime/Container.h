#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "runtime/DisplayObject.h"

namespace rt {

// A display object holding children, drawn in order (the last on top).
class Container : public DisplayObject {
 public:
  ~Container() override;

  // Adding a child that has a parent moves it. Returns the child.
  DisplayObjectPtr addChild(DisplayObjectPtr child);
  DisplayObjectPtr addChildAt(DisplayObjectPtr child, std::size_t index);
  // Returns false when `child` is not a child of this container.
  bool removeChild(const DisplayObject* child);
  DisplayObjectPtr removeChildAt(std::size_t index);
  void removeChildren();

  std::size_t numChildren() const { return children_.size(); }
  const DisplayObjectPtr& getChildAt(std::size_t index) const { return children_.at(index); }
  // The first child with that instance name, or null.
  DisplayObjectPtr getChildByName(std::string_view name) const;
  // A descendant by a path of instance names separated by "/" ("content_mc/btn1_mc").
  DisplayObjectPtr findByPath(std::string_view path) const;
  // Typed lookups: null when absent or of another class.
  template <class T>
  std::shared_ptr<T> child(std::string_view name) const {
    return std::dynamic_pointer_cast<T>(getChildByName(name));
  }
  template <class T>
  std::shared_ptr<T> find(std::string_view path) const {
    return std::dynamic_pointer_cast<T>(findByPath(path));
  }
  // -1 when absent.
  int getChildIndex(const DisplayObject* child) const;
  void setChildIndex(const DisplayObject* child, std::size_t index);
  bool contains(const DisplayObject* descendant) const;
  const std::vector<DisplayObjectPtr>& children() const { return children_; }

  // Pointer switch for the children: when false, a press on any child lands on this container.
  bool mouseChildren() const { return mouseChildren_; }
  void setMouseChildren(bool v) { mouseChildren_ = v; }

  DisplayObject* hitTestPoint(Point global, bool forPointer) const override;
  void advanceFrame() override;
  bool takesTicks() const override { return !children_.empty(); }
  Container* asContainer() override { return this; }
  const Container* asContainer() const override { return this; }

 protected:
  // The children whose tick does anything, as they are now: timelines may add or remove children
  // while they run.
  std::vector<DisplayObjectPtr> childrenTakingTicks() const;

 private:
  // What a child taken away covered on screen needs redrawing.
  void vacate(DisplayObject& child);

  std::vector<DisplayObjectPtr> children_;
  bool mouseChildren_ = true;
};

using ContainerPtr = std::shared_ptr<Container>;

}  // namespace rt
