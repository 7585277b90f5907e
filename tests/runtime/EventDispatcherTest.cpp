/*
 * Checks how listeners are called and how they are let go. The first group uses raw listener ids
 * on a dispatcher, including listeners that add, remove or destroy things while an event is being
 * sent. The second group covers the owning handles: a connection holds one listener and a set of
 * connections holds several, even across dispatchers, and each drops what it holds when it is
 * destroyed, reset or cleared. Most checks dispatch an event and compare what was heard with what
 * should still be registered.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/EventDispatcher.h"

namespace {

// An event class with a field of its own, used to check that typed listeners filter by class as
// well as by type name.
struct Named : rt::Event {
  explicit Named(std::string type, int v = 0) : rt::Event(std::move(type)), value(v) {}
  int value;
};

TEST(EventDispatcher, DeliversInRegistrationOrderOnlyToTheType) {
  rt::EventDispatcher d;
  std::vector<std::string> seen;
  d.addEventListener("a", [&](rt::Event&) { seen.push_back("a1"); });
  d.addEventListener("b", [&](rt::Event&) { seen.push_back("b"); });
  d.addEventListener("a", [&](rt::Event&) { seen.push_back("a2"); });
  rt::Event e("a");
  d.dispatchEvent(e);
  EXPECT_EQ(seen, (std::vector<std::string>{"a1", "a2"}));
  // Dispatching fills in the target on the caller's event object, where it can be read afterwards.
  EXPECT_EQ(e.target, &d);
}

TEST(EventDispatcher, ChangesDuringDispatch) {
  rt::EventDispatcher d;
  std::vector<std::string> seen;
  // Declared ahead of the listeners because the first one captures both by reference. It reads
  // them only during a dispatch, when the real ids have been stored.
  rt::ListenerId second = 0, self = 0;
  self = d.addEventListener("x", [&](rt::Event&) {
    seen.push_back("first removes itself and the second, adds a third");
    d.removeEventListener(self);
    d.removeEventListener(second);
    // A listener added during a dispatch waits for the next one, so the first event is heard once
    // and the second only by this listener.
    d.addEventListener("x", [&](rt::Event&) { seen.push_back("third"); });
  });
  second = d.addEventListener("x", [&](rt::Event&) { seen.push_back("second"); });
  rt::Event e1("x");
  d.dispatchEvent(e1);
  ASSERT_EQ(seen.size(), 1u);
  rt::Event e2("x");
  d.dispatchEvent(e2);
  EXPECT_EQ(seen.back(), "third");
  EXPECT_EQ(seen.size(), 2u);
  // The id was already removed during the first dispatch; removing it again is harmless and
  // returns false.
  EXPECT_FALSE(d.removeEventListener(second));
}

TEST(EventDispatcher, TypedListenerSeesFieldsAndIgnoresOtherClasses) {
  rt::EventDispatcher d;
  int got = -1;
  d.on<Named>("n", [&](Named& e) { got = e.value; });
  // The type name matches but the object is not a Named, so the listener is skipped and got keeps
  // its -1.
  rt::Event plain("n");
  d.dispatchEvent(plain);
  EXPECT_EQ(got, -1);
  Named named("n", 7);
  d.dispatchEvent(named);
  EXPECT_EQ(got, 7);
}

TEST(EventDispatcher, ListenerMayDestroyTheDispatcher) {
  auto d = std::make_unique<rt::EventDispatcher>();
  int calls = 0;
  // Destroys the dispatcher while its own dispatchEvent is still running. The dispatch must
  // survive that and stop, so the second listener is not called and the count stays at 1.
  d->addEventListener("x", [&](rt::Event&) { ++calls; d.reset(); });
  d->addEventListener("x", [&](rt::Event&) { ++calls; });
  rt::Event e("x");
  d->dispatchEvent(e);
  EXPECT_EQ(calls, 1);
}

}  // namespace

namespace {

// Sends one event and returns by how much the counter grew, so each check stands apart from the
// earlier ones.
int dispatchCount(rt::EventDispatcher& d, const std::string& type, int& counter) {
  const int before = counter;
  rt::Event e(type);
  d.dispatchEvent(e);
  return counter - before;
}

TEST(Connection, RemovesItsListenerWhenDestroyedResetOrReplaced) {
  rt::EventDispatcher d;
  int heard = 0;
  {
    rt::Connection c = d.connect("x", [&](rt::Event&) { ++heard; });
    EXPECT_TRUE(c.connected());
    EXPECT_EQ(dispatchCount(d, "x", heard), 1);
  }
  EXPECT_EQ(dispatchCount(d, "x", heard), 0) << "destroyed";

  rt::Connection c = d.connect("x", [&](rt::Event&) { ++heard; });
  // The listener moves to the new handle; the old one reports itself disconnected and no longer
  // removes anything.
  rt::Connection moved = std::move(c);
  EXPECT_FALSE(c.connected());
  EXPECT_EQ(dispatchCount(d, "x", heard), 1) << "a move keeps the one listener";
  // The new listener adds 10 and the old one added 1, so a result of 11 would mean that both were
  // still registered.
  moved = d.connect("x", [&](rt::Event&) { heard += 10; });
  EXPECT_EQ(dispatchCount(d, "x", heard), 10) << "assigning removes the old listener";
  moved.reset();
  EXPECT_FALSE(moved.connected());
  EXPECT_FALSE(d.hasEventListener("x"));
}

TEST(Connection, OutlivesItsSourceAndOnceListenersDisconnectWhenFired) {
  auto d = std::make_unique<rt::EventDispatcher>();
  int heard = 0;
  rt::Connection once = d->connectOnce("x", [&](rt::Event&) { ++heard; });
  EXPECT_EQ(dispatchCount(*d, "x", heard), 1);
  // Firing removes the listener and also updates the handle the caller holds.
  EXPECT_FALSE(once.connected());
  EXPECT_EQ(dispatchCount(*d, "x", heard), 0);

  rt::Connection lasting = d->connect("x", [&](rt::Event&) { ++heard; });
  d.reset();
  EXPECT_FALSE(lasting.connected());
  lasting.reset();  // must not touch the destroyed source
}

TEST(Connections, ClearRemovesExactlyWhatWasAdded) {
  rt::EventDispatcher a, b;
  std::vector<std::string> seen;
  a.addEventListener("x", [&](rt::Event&) { seen.push_back("a-own"); });
  rt::Connections set;
  // Each call returns the set, so listeners on two dispatchers can be chained into one owner. The
  // listener "a-own" is registered outside it and must survive the clear.
  set.add(a, "x", [&](rt::Event&) { seen.push_back("a-set"); })
      .on<Named>(b, "n", [&](Named& e) { seen.push_back("b-set" + std::to_string(e.value)); })
      .once(b, "y", [&](rt::Event&) { seen.push_back("b-once"); });
  EXPECT_FALSE(set.empty());
  rt::Event x("x");
  a.dispatchEvent(x);
  Named n("n", 3);
  b.dispatchEvent(n);
  EXPECT_EQ(seen, (std::vector<std::string>{"a-own", "a-set", "b-set3"}));

  set.clear();
  EXPECT_TRUE(set.empty());
  seen.clear();
  a.dispatchEvent(x);
  b.dispatchEvent(n);
  rt::Event y("y");
  // The once listener has not fired before the clear, so silence here shows that it was removed
  // and not merely used up.
  b.dispatchEvent(y);
  EXPECT_EQ(seen, (std::vector<std::string>{"a-own"}));
}

TEST(Connections, ClearedFromInsideOneOfItsListeners) {
  rt::EventDispatcher d;
  int heard = 0;
  rt::Connections set;
  set.add(d, "x", [&](rt::Event&) {
    ++heard;
    // Clears the set that owns the running listener. The next listener has not been reached yet
    // and must be skipped, otherwise the count would be 101.
    set.clear();
  });
  set.add(d, "x", [&](rt::Event&) { heard += 100; });
  EXPECT_EQ(dispatchCount(d, "x", heard), 1) << "the second was removed during the dispatch";
  EXPECT_EQ(dispatchCount(d, "x", heard), 0);
}

TEST(Connections, FirstOfSeveralTypesAndDroppedWithTheOwner) {
  rt::EventDispatcher d;
  std::vector<std::string> seen;
  // Whichever type comes first fires its listener and removes the others: after "error" the later
  // "ok" is not heard and the set is empty.
  rt::Connections first = d.connectFirst({{"ok", [&](rt::Event&) { seen.push_back("ok"); }},
                                          {"error", [&](rt::Event&) { seen.push_back("error"); }}});
  rt::Event error("error"), ok("ok");
  d.dispatchEvent(error);
  d.dispatchEvent(ok);
  EXPECT_EQ(seen, (std::vector<std::string>{"error"}));
  EXPECT_TRUE(first.empty());

  {
    // The set goes out of scope before anything fires, which takes its listener along.
    rt::Connections dropped = d.connectFirst({{"ok", [&](rt::Event&) { seen.push_back("late"); }}});
  }
  d.dispatchEvent(ok);
  EXPECT_EQ(seen.size(), 1u);
}

}  // namespace
