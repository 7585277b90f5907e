#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/EventDispatcher.h"

namespace {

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
  EXPECT_EQ(e.target, &d);
}

TEST(EventDispatcher, ChangesDuringDispatch) {
  rt::EventDispatcher d;
  std::vector<std::string> seen;
  rt::ListenerId second = 0, self = 0;
  self = d.addEventListener("x", [&](rt::Event&) {
    seen.push_back("first removes itself and the second, adds a third");
    d.removeEventListener(self);
    d.removeEventListener(second);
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
  EXPECT_FALSE(d.removeEventListener(second));
}

TEST(EventDispatcher, TypedListenerSeesFieldsAndIgnoresOtherClasses) {
  rt::EventDispatcher d;
  int got = -1;
  d.on<Named>("n", [&](Named& e) { got = e.value; });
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
  d->addEventListener("x", [&](rt::Event&) { ++calls; d.reset(); });
  d->addEventListener("x", [&](rt::Event&) { ++calls; });
  rt::Event e("x");
  d->dispatchEvent(e);
  EXPECT_EQ(calls, 1);
}

}  // namespace
