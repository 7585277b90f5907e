/*
 * Keeps listeners in the order they were added and calls those whose type matches an event.
 * Connections are owning handles that remove their listener when they are reset or destroyed. An
 * alive flag shared with them and with running dispatches lets both outlast the dispatcher without
 * touching it.
 */
#include "runtime/EventDispatcher.h"

#include <algorithm>
#include <utility>

namespace rt {

namespace {
// Ids start at 1 and are shared by all dispatchers, so the 0 in an emptied Connection matches no
// listener.
ListenerId nextListenerId() {
  static ListenerId next = 0;
  return ++next;
}
}  // namespace

EventDispatcher::EventDispatcher() : alive_(std::make_shared<bool>(true)) {}

// The flag is cleared, not just released, because a running dispatchEvent may still hold a
// reference that keeps it from expiring.
EventDispatcher::~EventDispatcher() { *alive_ = false; }

ListenerId EventDispatcher::addEventListener(const std::string& type, std::function<void(Event&)> listener) {
  auto entry = std::make_shared<Entry>(Entry{nextListenerId(), type, std::move(listener)});
  entries_.push_back(entry);
  return entry->id;
}

ListenerId EventDispatcher::once(const std::string& type, std::function<void(Event&)> listener) {
  // The id is known only after the listener is added, so the listener reads it through this shared
  // box.
  auto id = std::make_shared<ListenerId>(0);
  *id = addEventListener(type, [this, id, fn = std::move(listener)](Event& e) {
    // Removed before the call, so a handler that dispatches the same type again is not run twice.
    removeEventListener(*id);
    fn(e);
  });
  return *id;
}

Connections EventDispatcher::connectFirst(std::vector<std::pair<std::string, std::function<void(Event&)>>> handlers) {
  auto ids = std::make_shared<std::vector<ListenerId>>();
  Connections connections;
  for (auto& [type, fn] : handlers) {
    ids->push_back(addEventListener(type, [this, ids, fn = std::move(fn)](Event& e) {
      // Whichever handler fires first removes the whole group, itself included. With handlers for
      // "complete" and "error", a "complete" means the "error" one will not run.
      for (ListenerId id : *ids) removeEventListener(id);
      fn(e);
    }));
    connections.add(own(ids->back()));
  }
  return connections;
}

Connection EventDispatcher::connect(const std::string& type, std::function<void(Event&)> listener) {
  return own(addEventListener(type, std::move(listener)));
}

Connection EventDispatcher::connectOnce(const std::string& type, std::function<void(Event&)> listener) {
  return own(once(type, std::move(listener)));
}

Connection EventDispatcher::own(ListenerId id) { return Connection(this, alive_, id); }

bool EventDispatcher::hasListener(ListenerId id) const {
  return std::any_of(entries_.begin(), entries_.end(), [id](const auto& e) { return e->id == id; });
}

bool EventDispatcher::removeEventListener(ListenerId id) {
  auto it = std::find_if(entries_.begin(), entries_.end(), [id](const auto& e) { return e->id == id; });
  if (it == entries_.end()) return false;
  (*it)->removed = true;
  entries_.erase(it);
  return true;
}

void EventDispatcher::removeEventListeners(const std::string& type) {
  std::erase_if(entries_, [&type](const auto& e) {
    if (e->type != type) return false;
    e->removed = true;
    return true;
  });
}

void EventDispatcher::removeAllEventListeners() {
  for (auto& e : entries_) e->removed = true;
  entries_.clear();
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
  return std::any_of(entries_.begin(), entries_.end(), [&type](const auto& e) { return e->type == type; });
}

void EventDispatcher::dispatchEvent(Event& event) {
  // Set only if still empty, so an event passed on to another dispatcher keeps its first target.
  if (!event.target) event.target = this;
  // Listeners added during the dispatch wait for the next one. The snapshot also keeps an entry's
  // function alive while it runs, even if it removes itself.
  std::vector<std::shared_ptr<Entry>> snapshot;
  for (const auto& e : entries_) {
    if (e->type == event.type()) snapshot.push_back(e);
  }
  // A listener may destroy this dispatcher; keep only what the loop still needs.
  auto alive = alive_;
  for (const auto& entry : snapshot) {
    if (!*alive) return;
    // An earlier listener in this same dispatch may have removed this one; the flag tells, since
    // the snapshot still holds it.
    if (entry->removed) continue;
    event.currentTarget = this;
    entry->fn(event);
  }
}

Connection::Connection(EventDispatcher* source, std::weak_ptr<bool> alive, ListenerId id)
    : source_(source), alive_(std::move(alive)), id_(id) {}

// The source is left null, so destroying the moved-from connection does not remove the listener.
Connection::Connection(Connection&& other) noexcept
    : source_(std::exchange(other.source_, nullptr)), alive_(std::move(other.alive_)), id_(std::exchange(other.id_, 0)) {}

Connection& Connection::operator=(Connection&& other) noexcept {
  if (this != &other) {
    // Drops the listener held so far before taking over the other; the self-check keeps a
    // self-move from losing its own.
    reset();
    source_ = std::exchange(other.source_, nullptr);
    alive_ = std::move(other.alive_);
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

Connection::~Connection() { reset(); }

void Connection::reset() {
  auto alive = alive_.lock();
  // A dispatcher that is gone has no listeners left to remove, and its pointer must not be
  // followed. A second reset finds a null source and does nothing.
  if (alive && *alive && source_) source_->removeEventListener(id_);
  source_ = nullptr;
  alive_.reset();
  id_ = 0;
}

bool Connection::connected() const {
  auto alive = alive_.lock();
  return alive && *alive && source_ && source_->hasListener(id_);
}

Connections& Connections::add(Connection connection) {
  connections_.push_back(std::move(connection));
  return *this;
}

Connections& Connections::add(EventDispatcher& source, const std::string& type, std::function<void(Event&)> listener) {
  return add(source.connect(type, std::move(listener)));
}

Connections& Connections::once(EventDispatcher& source, const std::string& type, std::function<void(Event&)> listener) {
  return add(source.connectOnce(type, std::move(listener)));
}

void Connections::clear() { connections_.clear(); }

bool Connections::empty() const {
  // Counts live listeners, not stored handles: a one-time connection that has fired, or one whose
  // dispatcher is gone, no longer counts.
  return std::none_of(connections_.begin(), connections_.end(), [](const Connection& c) { return c.connected(); });
}

}  // namespace rt
