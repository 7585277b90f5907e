#include "runtime/EventDispatcher.h"

#include <algorithm>

namespace rt {

namespace {
ListenerId nextListenerId() {
  static ListenerId next = 0;
  return ++next;
}
}  // namespace

EventDispatcher::EventDispatcher() : alive_(std::make_shared<bool>(true)) {}

EventDispatcher::~EventDispatcher() { *alive_ = false; }

ListenerId EventDispatcher::addEventListener(const std::string& type, std::function<void(Event&)> listener) {
  auto entry = std::make_shared<Entry>(Entry{nextListenerId(), type, std::move(listener)});
  entries_.push_back(entry);
  return entry->id;
}

ListenerId EventDispatcher::once(const std::string& type, std::function<void(Event&)> listener) {
  auto id = std::make_shared<ListenerId>(0);
  *id = addEventListener(type, [this, id, fn = std::move(listener)](Event& e) {
    removeEventListener(*id);
    fn(e);
  });
  return *id;
}

void EventDispatcher::onceFirst(std::vector<std::pair<std::string, std::function<void(Event&)>>> handlers) {
  auto ids = std::make_shared<std::vector<ListenerId>>();
  for (auto& [type, fn] : handlers) {
    ids->push_back(addEventListener(type, [this, ids, fn = std::move(fn)](Event& e) {
      for (ListenerId id : *ids) removeEventListener(id);
      fn(e);
    }));
  }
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
  if (!event.target) event.target = this;
  std::vector<std::shared_ptr<Entry>> snapshot;
  for (const auto& e : entries_) {
    if (e->type == event.type()) snapshot.push_back(e);
  }
  // A listener may destroy this dispatcher; keep only what the loop still needs.
  auto alive = alive_;
  for (const auto& entry : snapshot) {
    if (!*alive) return;
    if (entry->removed) continue;
    event.currentTarget = this;
    entry->fn(event);
  }
}

}  // namespace rt
