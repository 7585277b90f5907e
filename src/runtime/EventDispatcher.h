#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Event.h"

namespace rt {

using ListenerId = std::uint64_t;
class EventDispatcher;
class Connections;

// Owns one listener: removes it when destroyed or reset. Safe to outlive its source.
class Connection {
 public:
  Connection() = default;
  Connection(Connection&& other) noexcept;
  Connection& operator=(Connection&& other) noexcept;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection();

  void reset();
  // Whether the listener is still registered (a once-listener that fired is not).
  bool connected() const;

 private:
  friend class EventDispatcher;
  Connection(EventDispatcher* source, std::weak_ptr<bool> alive, ListenerId id);
  EventDispatcher* source_ = nullptr;
  std::weak_ptr<bool> alive_;
  ListenerId id_ = 0;
};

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

  [[nodiscard]] Connection connect(const std::string& type, std::function<void(Event&)> listener);
  template <class E>
  [[nodiscard]] Connection connect(const std::string& type, std::function<void(E&)> listener) {
    return own(on<E>(type, std::move(listener)));
  }
  [[nodiscard]] Connection connectOnce(const std::string& type, std::function<void(Event&)> listener);

  // A listener that removes itself before it runs, so it hears one event at most.
  ListenerId once(const std::string& type, std::function<void(Event&)> listener);
  // Listens for the first of several event types: when one arrives, all of them are removed,
  // then its handler runs. An owner going away removes them with the connections.
  [[nodiscard]] Connections connectFirst(
      std::vector<std::pair<std::string, std::function<void(Event&)>>> handlers);

  // Returns false when no such listener is registered (already removed, say).
  bool removeEventListener(ListenerId id);
  void removeEventListeners(const std::string& type);
  void removeAllEventListeners();
  bool hasEventListener(const std::string& type) const;
  bool hasListener(ListenerId id) const;

  // Runs this object's listeners of the event's type. Sets `target` when still unset.
  void dispatchEvent(Event& event);

 private:
  struct Entry {
    ListenerId id;
    std::string type;
    std::function<void(Event&)> fn;
    bool removed = false;
  };
  Connection own(ListenerId id);

  std::vector<std::shared_ptr<Entry>> entries_;
  std::shared_ptr<bool> alive_;
};

// The listeners of one owner (a game, a screen, a window), filled in one place, cleared in one call.
class Connections {
 public:
  Connections() = default;
  Connections(Connections&&) noexcept = default;
  Connections& operator=(Connections&&) noexcept = default;

  Connections& add(Connection connection);
  Connections& add(EventDispatcher& source, const std::string& type, std::function<void(Event&)> listener);
  template <class E>
  Connections& on(EventDispatcher& source, const std::string& type, std::function<void(E&)> listener) {
    return add(source.connect<E>(type, std::move(listener)));
  }
  Connections& once(EventDispatcher& source, const std::string& type, std::function<void(Event&)> listener);
  void clear();
  bool empty() const;

 private:
  std::vector<Connection> connections_;
};

}  // namespace rt
