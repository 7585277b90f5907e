#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Event.h"

namespace rt {

using ListenerId = std::uint64_t;

// Synchronous events: listeners run in the order they were added. A listener added during a
// dispatch waits for the next one; a listener removed during a dispatch is not called again.
class EventDispatcher {
 public:
  EventDispatcher();
  virtual ~EventDispatcher();
  EventDispatcher(const EventDispatcher&) = delete;
  EventDispatcher& operator=(const EventDispatcher&) = delete;

  ListenerId addEventListener(const std::string& type, std::function<void(Event&)> listener);

  // Listener for a known event class; events of another class are not passed to it.
  template <class E>
  ListenerId on(const std::string& type, std::function<void(E&)> listener) {
    return addEventListener(type, [fn = std::move(listener)](Event& e) {
      if (auto* typed = dynamic_cast<E*>(&e)) fn(*typed);
    });
  }

  // A listener that removes itself before it runs, so it hears one event at most.
  ListenerId once(const std::string& type, std::function<void(Event&)> listener);
  // Listens for the first of several event types: when one arrives, all of them are removed,
  // then its handler runs.
  void onceFirst(std::vector<std::pair<std::string, std::function<void(Event&)>>> handlers);

  // Returns false when no such listener is registered (already removed, say).
  bool removeEventListener(ListenerId id);
  void removeEventListeners(const std::string& type);
  void removeAllEventListeners();
  bool hasEventListener(const std::string& type) const;

  // Runs this object's listeners of the event's type. Sets `target` when still unset.
  void dispatchEvent(Event& event);

 private:
  struct Entry {
    ListenerId id;
    std::string type;
    std::function<void(Event&)> fn;
    bool removed = false;
  };
  std::vector<std::shared_ptr<Entry>> entries_;
  std::shared_ptr<bool> alive_;
};

}  // namespace rt
