/*
 * Drives a headless 320 x 240 stage and checks which object takes a press, how pointer, wheel and
 * tap events travel, and how focus, typed text, keys and window events arrive. Tests build a small
 * display tree and then either call the harness and stage directly or push raw SDL events, which a
 * following tick delivers. Results are read from the object found under a point, or from string
 * logs whose exact order is compared. Each test gets a fresh fixture, so objects, focus and
 * listeners are set up anew every time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Bitmap.h"
#include "runtime/Foreground.h"
#include "runtime/KeyEvent.h"
#include "runtime/Picture.h"
#include "runtime/PointerEvent.h"
#include "runtime/Shape.h"
#include "runtime/TextInputTarget.h"
#include "support/HeadlessStage.h"

namespace {

using testsupport::HeadlessStage;

// The rectangle is drawn from the shape's own origin, so x and y place its top left corner in the
// parent. With fillAlpha 0 nothing shows, yet the area still takes presses.
rt::ShapePtr box(double x, double y, double w, double h, const char* name, double fillAlpha = 1) {
  auto s = std::make_shared<rt::Shape>();
  rt::ShapeStyle style;
  style.fill = rt::Color{200, 200, 200};
  style.fillAlpha = fillAlpha;
  s->addRect({0, 0, w, h}, style);
  s->setPosition(x, y);
  s->setName(name);
  return s;
}

// A 40 x 40 design-unit frame (80 x 80 pixels) with a transparent 20 x 20 hole in its middle.
rt::PicturePtr frameWithHole() {
  rt::SurfacePtr s = rt::makeArgbSurface(80, 80);
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 80; ++x) {
      // Counted in pixels, two per design unit: the hole's pixels 20 to 59 are units 10 up to 30.
      const bool hole = x >= 20 && x < 60 && y >= 20 && y < 60;
      // The pitch is in bytes and may include padding, so a row's stride in Uint32 steps is pitch
      // / 4 rather than the width.
      static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] = hole ? 0x00000000 : 0xFF3366CC;
    }
  return rt::Picture::fromSurface(std::move(s), {});
}

// Records pointer events heard by listeners, as "listener:type:target".
struct Recorder {
  std::vector<std::string> heard;
  void listen(rt::DisplayObject& on, const std::string& type) {
    // The listener holds this recorder and the object by reference, so both must live for as long
    // as events can be sent. The type is copied.
    on.addEventListener(type, [this, &on, type](rt::Event& e) {
      const auto* t = dynamic_cast<rt::DisplayObject*>(e.target);
      heard.push_back(on.name() + ":" + type + ":" + (t ? t->name() : "?"));
    });
  }
};

class Pointer : public ::testing::Test {
 protected:
  // Where nothing else is hit the stage itself is the answer, so it needs a name for nameUnder and
  // the logs to show.
  Pointer() { h.stage().setName("stage"); }
  std::string nameUnder(rt::Point p) { return h.stage().objectUnder(p)->name(); }
  HeadlessStage h{320, 240};
};

TEST_F(Pointer, PressesFollowTheDrawnShape) {
  h.stage().addChild(box(0, 0, 100, 100, "below"));
  auto framed = std::make_shared<rt::Bitmap>(frameWithHole());
  framed->setName("frame");
  framed->setPosition(10, 10);
  h.stage().addChild(framed);
  h.stage().addChild(box(200, 0, 50, 50, "zone", 0));  // invisible hit zone
  // The frame sits at (10, 10) with two pixels to a unit. (12, 12) is pixel (4, 4) on the rim,
  // (30, 30) is pixel (40, 40) in the hole, and (49, 30) is pixel (78, 40), back on the rim.
  struct Case {
    rt::Point at;
    const char* lands;
  } cases[] = {
      {{12, 12}, "frame"},  // opaque rim
      {{30, 30}, "below"},  // the transparent hole
      {{49, 30}, "frame"},  // rim on the far side
      {{80, 80}, "below"},  // off the picture
      {{210, 10}, "zone"},
      {{300, 200}, "stage"},
  };
  for (const auto& c : cases) EXPECT_EQ(nameUnder(c.at), c.lands) << c.at.x << "," << c.at.y;

  // A hit mask replaces the alpha: white everywhere, the hole takes presses too.
  rt::SurfacePtr white = rt::makeArgbSurface(40, 40);
  SDL_FillRect(white.get(), nullptr, 0xFFFFFFFF);
  framed->picture()->setHitMask(std::move(white));
  EXPECT_EQ(nameUnder({30, 30}), "frame");
}

TEST_F(Pointer, SwitchesAndMasksDecideWhoTakesThePress) {
  h.stage().addChild(box(0, 0, 100, 100, "below"));
  auto button = std::make_shared<rt::Container>();
  button->setName("button");
  button->addChild(box(0, 0, 40, 40, "face"));
  h.stage().addChild(button);
  EXPECT_EQ(nameUnder({20, 20}), "face");
  button->setMouseChildren(false);
  EXPECT_EQ(nameUnder({20, 20}), "button");
  // mouseChildren is still false here, so neither the face nor the button can take the press and
  // it falls to the box behind.
  button->setMouseEnabled(false);
  EXPECT_EQ(nameUnder({20, 20}), "below") << "a container not taking presses lets them through";

  auto masked = h.stage().addChild(box(0, 0, 100, 100, "masked"));
  auto window = box(50, 50, 20, 20, "window");
  // The window lies above the masked box, yet (60, 60) finds the box: an object serving as a mask
  // does not take the press itself.
  h.stage().addChild(window);
  masked->setMask(window);
  EXPECT_EQ(nameUnder({60, 60}), "masked");
  EXPECT_EQ(nameUnder({20, 20}), "below") << "outside the mask";
}

TEST_F(Pointer, EventsBubbleFromTheTargetToTheStage) {
  auto button = std::make_shared<rt::Container>();
  button->setName("button");
  button->setPosition(100, 50);
  auto face = button->addChild(box(0, 0, 40, 40, "face"));
  // The face now covers 80 x 80 stage pixels from (100, 50). A press at (120, 90) is (20, 40) from
  // its corner, and halving for the scale gives local (10, 20).
  face->setScale(2);
  h.stage().addChild(button);
  Recorder r;
  for (rt::DisplayObject* o : {static_cast<rt::DisplayObject*>(face.get()), static_cast<rt::DisplayObject*>(button.get()),
                               static_cast<rt::DisplayObject*>(&h.stage())}) {
    r.listen(*o, rt::PointerEvent::POINTER_DOWN);
    r.listen(*o, rt::PointerEvent::POINTER_UP);
  }
  rt::Point local;
  // This listens on the button, but the coordinates it receives are in the units of the target,
  // the face.
  button->on<rt::PointerEvent>(rt::PointerEvent::POINTER_DOWN,
                               [&](rt::PointerEvent& e) { local = {e.localX, e.localY}; });
  h.press({120, 90});
  EXPECT_DOUBLE_EQ(local.x, 10) << "in the face's own units";
  EXPECT_DOUBLE_EQ(local.y, 20);
  h.release({5, 5});  // anywhere: only the stage hears it
  EXPECT_EQ(r.heard, (std::vector<std::string>{"face:pointerDown:face", "button:pointerDown:face",
                                               "stage:pointerDown:face", "stage:pointerUp:stage"}));

  r.heard.clear();
  // Added after the recorder's listener on the same object, so the face's entry is still logged
  // while the button and stage hear nothing.
  face->addEventListener(rt::PointerEvent::POINTER_DOWN, [](rt::Event& e) { e.stopPropagation(); });
  h.press({120, 90});
  EXPECT_EQ(r.heard, (std::vector<std::string>{"face:pointerDown:face"}));
}

// The wheel goes to what is under the pointer and bubbles like a press; a flipped wheel (natural
// scrolling) reports the turn the way the user sees it.
TEST_F(Pointer, TheWheelReachesWhatIsUnderThePointer) {
  auto list = std::make_shared<rt::Container>();
  list->setName("list");
  list->addChild(box(0, 0, 100, 100, "row"));
  h.stage().addChild(list);
  Recorder r;
  r.listen(*list, rt::PointerEvent::WHEEL);
  r.listen(h.stage(), rt::PointerEvent::WHEEL);
  std::vector<double> deltas;
  h.stage().on<rt::PointerEvent>(rt::PointerEvent::WHEEL, [&](rt::PointerEvent& e) { deltas.push_back(e.wheelDelta); });

  // The wheel events pushed below set no position, so this move decides what they land on.
  h.stage().pointerMove({50, 50});
  const auto turn = [](float y, Uint32 direction) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    // Both the precise and the whole-step field are filled, so the two agree on the size of the
    // turn.
    e.wheel.preciseY = y;
    e.wheel.y = static_cast<Sint32>(y);
    e.wheel.direction = direction;
    SDL_PushEvent(&e);
  };
  turn(1, SDL_MOUSEWHEEL_NORMAL);
  turn(1, SDL_MOUSEWHEEL_FLIPPED);
  // Queued turns must be delivered before the pointer moves away, or they would land on the stage
  // instead of the row.
  h.tick();
  h.stage().pointerMove({200, 200});
  // Goes straight to the stage without the queue. Nothing lies at (200, 200), so the stage is the
  // target and the list hears nothing.
  h.stage().wheel(-2.5);
  EXPECT_EQ(r.heard, (std::vector<std::string>{"list:wheel:row", "stage:wheel:row", "list:wheel:row",
                                               "stage:wheel:row", "stage:wheel:stage"}));
  EXPECT_EQ(deltas, (std::vector<double>{1, -1, -2.5}));
}

TEST_F(Pointer, ClickNeedsDownAndUpOnOneObjectAndHoverReportsOutThenOver) {
  auto a = h.stage().addChild(box(0, 0, 50, 50, "a"));
  auto b = h.stage().addChild(box(100, 0, 50, 50, "b"));
  Recorder r;
  for (auto& o : {a, b}) {
    r.listen(*o, rt::PointerEvent::CLICK);
    r.listen(*o, rt::PointerEvent::POINTER_OVER);
    r.listen(*o, rt::PointerEvent::POINTER_OUT);
  }
  // Brings the pointer over the first box before the press, which accounts for the single
  // pointerOver. Pressing and releasing at different points inside one box still makes a click.
  h.drag({10, 10});
  h.press({10, 10});
  h.release({20, 20});
  EXPECT_EQ(r.heard, (std::vector<std::string>{"a:pointerOver:a", "a:click:a"}));
  r.heard.clear();
  // The pointer never left the first box, so no second pointerOver is expected before it is
  // dragged out.
  h.press({10, 10});
  h.drag({110, 10});
  h.release({110, 10});
  EXPECT_EQ(r.heard, (std::vector<std::string>{"a:pointerOut:a", "b:pointerOver:b"})) << "no click across objects";
  r.heard.clear();
  h.drag({200, 200});
  EXPECT_EQ(r.heard, (std::vector<std::string>{"b:pointerOut:b"}));
}

TEST_F(Pointer, ATapIsOnePressAndOnlyTheFirstFingerCounts) {
  ASSERT_NE(h.display(), nullptr);
  auto target = h.stage().addChild(box(0, 0, 320, 240, "all"));
  int downs = 0, ups = 0;
  bool touch = false;
  target->on<rt::PointerEvent>(rt::PointerEvent::POINTER_DOWN, [&](rt::PointerEvent& e) {
    ++downs;
    touch = e.touch;
  });
  target->addEventListener(rt::PointerEvent::POINTER_UP, [&](rt::Event&) { ++ups; });
  auto finger = [](Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    // SDL gives finger positions as fractions of the window, from 0 to 1, unlike the pixel
    // positions of the mouse events below.
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
  };
  auto synthesisedMouse = [](Uint32 type) {
    SDL_Event e{};
    e.type = type;
    // SDL marks mouse events it makes from touches with this id. They have to be ignored, or one
    // tap would count as two presses.
    e.button.which = SDL_TOUCH_MOUSEID;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 160;
    e.button.y = 120;
    SDL_PushEvent(&e);
  };
  finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
  synthesisedMouse(SDL_MOUSEBUTTONDOWN);
  // Comes and goes while the first finger is still down, so it must neither add a press nor end
  // the one under way.
  finger(SDL_FINGERDOWN, 2, 0.1f, 0.1f);  // a second finger
  finger(SDL_FINGERUP, 2, 0.1f, 0.1f);
  // The finger lifts at 0.25 of the 320 pixel width, which is 80. The mouse release that follows
  // says 160, so the final check on x also shows that it was ignored.
  finger(SDL_FINGERUP, 1, 0.25f, 0.5f);
  synthesisedMouse(SDL_MOUSEBUTTONUP);
  h.tick();
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(ups, 1);
  EXPECT_TRUE(touch);
  EXPECT_DOUBLE_EQ(h.stage().pointerPosition().x, 80) << "normalised touch position in stage pixels";
}

// An editable stand-in that records what the stage forwards to it.
class FakeEditable : public rt::DisplayObject, public rt::TextInputTarget {
 public:
  rt::Rect contentBounds() const override { return {0, 0, 100, 30}; }
  bool hitsContent(rt::Point p) const override { return contentBounds().contains(p); }
  void onTextInput(const std::string& utf8) override { log += utf8; }
  void onKey(SDL_Keycode key) override { log += key == SDLK_BACKSPACE ? "<bs>" : "<key>"; }
  // Focus changes go into the same string as text and keys, so one comparison checks their order
  // as well.
  void onFocusChanged(bool focused) override { log += focused ? "[in]" : "[out]"; }
  std::string log;
};

TEST_F(Pointer, FocusFollowsPressesAndReceivesTyping) {
  auto field = std::make_shared<FakeEditable>();
  h.stage().addChild(field);
  h.type("x");  // nothing focused: dropped
  h.tap({10, 10});
  EXPECT_EQ(h.stage().focus(), field.get());
  h.type("ñé");
  h.pressKey(SDLK_BACKSPACE);
  // Lands outside the 100 x 30 field, which takes its focus away. The "y" typed next must not
  // reach the log.
  h.tap({200, 200});
  EXPECT_EQ(h.stage().focus(), nullptr);
  h.type("y");
  EXPECT_EQ(field->log, "[in]ñé<bs>[out]");

  h.stage().setFocus(field.get());
  field->removeFromParent();
  // The loss of focus is checked after a tick, not straight after the removal.
  h.tick();
  EXPECT_EQ(h.stage().focus(), nullptr) << "taken off the stage";
  EXPECT_EQ(field->log, "[in]ñé<bs>[out][in][out]");
}

TEST_F(Pointer, StageEventsForKeysResizeAndForeground) {
  ASSERT_NE(h.display(), nullptr);
  std::vector<std::string> heard;
  for (const char* type : {rt::Stage::RESIZE, rt::Stage::ACTIVATE, rt::Stage::DEACTIVATE})
    h.stage().addEventListener(type, [&heard, type](rt::Event&) { heard.push_back(type); });
  SDL_Keycode key = 0;
  h.stage().on<rt::KeyEvent>(rt::KeyEvent::KEY_DOWN, [&](rt::KeyEvent& e) { key = e.key; });
  auto window = [](Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    SDL_PushEvent(&e);
  };
  window(SDL_WINDOWEVENT_FOCUS_LOST);
  window(SDL_WINDOWEVENT_FOCUS_LOST);  // platforms repeat themselves
  SDL_Event background{};
  // A third notice of the same change, after two lost focuses. Together they must give a single
  // "deactivate", and one gained focus is enough to undo them all.
  background.type = SDL_APP_WILLENTERBACKGROUND;
  SDL_PushEvent(&background);
  window(SDL_WINDOWEVENT_FOCUS_GAINED);
  SDL_Event space{};
  space.type = SDL_KEYDOWN;
  space.key.keysym.sym = SDLK_SPACE;
  SDL_PushEvent(&space);
  h.tick();
  // Called after the tick has emptied the queue, so "resize" comes last in the expected order.
  h.stage().setSize(640, 480);
  EXPECT_EQ(heard, (std::vector<std::string>{"deactivate", "activate", "resize"}));
  EXPECT_EQ(key, SDLK_SPACE);
  EXPECT_TRUE(rt::Foreground::active());
}

}  // namespace
