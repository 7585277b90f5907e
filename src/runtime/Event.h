#pragma once
#include <string>

namespace rt {

class EventDispatcher;

// Base of every event. Subclasses add the fields their type carries.
class Event {
 public:
  explicit Event(std::string type) : type_(std::move(type)) {}
  virtual ~Event() = default;

  const std::string& type() const { return type_; }

  // The object the event was first dispatched on, and the one whose listeners run now
  // (they differ while a pointer event bubbles up the display tree).
  EventDispatcher* target = nullptr;
  EventDispatcher* currentTarget = nullptr;

  void stopPropagation() { propagationStopped_ = true; }
  bool propagationStopped() const { return propagationStopped_; }

 private:
  std::string type_;
  bool propagationStopped_ = false;
};

}  // namespace rt
