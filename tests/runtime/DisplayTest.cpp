/*
 * Drives a headless stage with hand-made SDL events and checks what the display keeps for itself
 * and what reaches the game. Events go in either straight through the stage's handleEvent or
 * through SDL's queue, which a tick then polls. Mouse positions arrive in window points while the
 * stage works in pixels, so the density tests take their expected positions from the display's own
 * ratio and hold on one-to-one and denser screens alike. The last tests cover how a GL name
 * decides which renderer is opened.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Display.h"
#include "runtime/KeyEvent.h"
#include "runtime/PointerEvent.h"
#include "runtime/Shape.h"
#include "support/HeadlessStage.h"

namespace {

using testsupport::HeadlessStage;

SDL_Event keyDown(SDL_Keycode key, bool repeat = false) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

// In window points, the unit of SDL's mouse events, which need not equal the display's pixel size.
SDL_Point windowSize(const rt::Display& d) {
  SDL_Point p{0, 0};
  SDL_GetWindowSize(d.window(), &p.x, &p.y);
  return p;
}

// The listener on the stage notes the keys that got past the window's own handling, so an empty
// `heard` after a key press means that the window consumed it.
class FullScreenKeys : public ::testing::Test {
 protected:
  HeadlessStage h{640, 480};
  std::vector<SDL_Keycode> heard;

  void SetUp() override {
    // A fatal failure here keeps the test body from running, so the tests may use display()
    // without checking it.
    ASSERT_TRUE(h.display()) << "no offscreen display";
    h.stage().addEventListener(rt::KeyEvent::KEY_DOWN, [this](rt::Event& e) {
      heard.push_back(static_cast<rt::KeyEvent&>(e).key);
    });
  }
  // Hands the event over directly, without SDL's queue, then runs a tick before the test looks at
  // the outcome.
  void send(const SDL_Event& e) {
    h.stage().handleEvent(e);
    h.tick();
  }
};

TEST_F(FullScreenKeys, F11GoesFullScreenAndBackToTheWindowedSize) {
  ASSERT_FALSE(h.display()->fullscreen());
  send(keyDown(SDLK_F11));
  EXPECT_TRUE(h.display()->fullscreen());
  EXPECT_TRUE(heard.empty()) << "F11 is the window's, not the game's";
  send(keyDown(SDLK_F11, /*repeat=*/true));  // a held key toggles once
  EXPECT_TRUE(h.display()->fullscreen());
  send(keyDown(SDLK_F11));
  EXPECT_FALSE(h.display()->fullscreen());
  // Leaving full screen must restore the 640 by 480 the fixture asked for, and the stage must
  // follow the display's pixel width again.
  const SDL_Point size = windowSize(*h.display());
  EXPECT_EQ(size.x, 640);
  EXPECT_EQ(size.y, 480);
  EXPECT_EQ(h.stage().stageWidth(), h.display()->pixelWidth());
}

TEST_F(FullScreenKeys, EscapeLeavesFullScreenAndOtherwiseReachesTheGame) {
  send(keyDown(SDLK_F11));
  ASSERT_TRUE(h.display()->fullscreen());
  send(keyDown(SDLK_ESCAPE));
  EXPECT_FALSE(h.display()->fullscreen());
  EXPECT_TRUE(heard.empty());
  send(keyDown(SDLK_ESCAPE));  // windowed: Escape is the game's
  EXPECT_FALSE(h.display()->fullscreen());
  EXPECT_EQ(heard, (std::vector<SDL_Keycode>{SDLK_ESCAPE}));
}

TEST(PixelDensity, MapsWindowPointsToPixels) {
  struct Case {
    const char* what;
    int pointsWide, pointsHigh, pixelsWide, pixelsHigh;
    rt::Point in, out;
  };
  // The ratio is taken for each axis: 1500 / 1000 turns x 100 into 150, while 1000 / 500 turns y
  // 50 into 100. A window of zero size has no ratio to divide by, so its points pass through
  // unchanged.
  const std::vector<Case> cases = {
      {"one to one", 1024, 768, 1024, 768, {100, 50}, {100, 50}},
      {"double density", 1280, 800, 2560, 1600, {100, 50}, {200, 100}},
      {"each axis its own", 1000, 500, 1500, 1000, {100, 50}, {150, 100}},
      {"a window of no size yet", 0, 0, 2560, 1600, {100, 50}, {100, 50}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const rt::Point p = rt::PixelDensity::between(c.pointsWide, c.pointsHigh, c.pixelsWide, c.pixelsHigh).toPixels(c.in);
    EXPECT_DOUBLE_EQ(p.x, c.out.x);
    EXPECT_DOUBLE_EQ(p.y, c.out.y);
  }
}

// A click from the window lands on what is drawn at that point of the stage.
TEST(PixelDensity, MouseEventsFromTheWindowReachTheObjectAtTheirPixel) {
  HeadlessStage h{400, 300};
  ASSERT_TRUE(h.display());
  const rt::PixelDensity density = h.display()->pixelDensity();
  const SDL_Point points = windowSize(*h.display());
  EXPECT_DOUBLE_EQ(density.x * points.x, h.display()->pixelWidth());
  EXPECT_DOUBLE_EQ(density.y * points.y, h.display()->pixelHeight());

  auto target = std::make_shared<rt::Shape>();
  rt::ShapeStyle style;
  style.fill = rt::Color{10, 20, 30};
  target->addRect({0, 0, 20, 20}, style);
  // The 20 by 20 square is centred on the pixel under window point (200, 150). At a density of 2
  // that pixel is (400, 300) and the square starts at (390, 290), so a click left unscaled would
  // miss it.
  const rt::Point at = density.toPixels({200, 150});
  target->setPosition(at.x - 10, at.y - 10);
  h.stage().addChild(target);
  int clicks = 0;
  target->addEventListener(rt::PointerEvent::CLICK, [&](rt::Event&) { ++clicks; });

  SDL_Event e{};
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 200;
  e.button.y = 150;
  // SDL_Event is a union whose members share the leading type, so changing the type keeps the
  // button and position set above. The press and the release together make one click.
  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    e.type = type;
    h.stage().handleEvent(e);
  }
  EXPECT_EQ(clicks, 1);
  EXPECT_DOUBLE_EQ(h.stage().pointerPosition().x, at.x);
  EXPECT_DOUBLE_EQ(h.stage().pointerPosition().y, at.y);
}

// Another window closes, the game gets the focus back and the child taps at once: SDL reads the
// focus and the press in one poll and, unless told otherwise, drops the press as the click that
// focused the window. Neither SDL nor the stage may lose it.
TEST(Display, APressThatArrivesWithTheFocusCounts) {
  HeadlessStage h{400, 300};
  ASSERT_TRUE(h.display());
  EXPECT_TRUE(SDL_GetHintBoolean(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, SDL_FALSE));

  auto target = std::make_shared<rt::Shape>();
  rt::ShapeStyle style;
  style.fill = rt::Color{10, 20, 30};
  target->addRect({0, 0, 400, 300}, style);
  h.stage().addChild(target);
  int clicks = 0;
  target->addEventListener(rt::PointerEvent::CLICK, [&](rt::Event&) { ++clicks; });
  std::vector<SDL_Event> events(4);
  events[0].type = events[1].type = SDL_WINDOWEVENT;
  events[0].window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  events[1].window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  events[2].type = SDL_MOUSEBUTTONDOWN;
  events[3].type = SDL_MOUSEBUTTONUP;
  for (int i : {2, 3}) {
    events[i].button.button = SDL_BUTTON_LEFT;
    events[i].button.x = 200;
    events[i].button.y = 150;
  }
  // The four events are queued before the single tick, so one poll reads the focus change and the
  // press together, which is the case under test.
  for (auto& e : events) SDL_PushEvent(&e);
  h.tick();
  EXPECT_EQ(clicks, 1);
}

TEST(Display, SoftwareRasterisersAreToldFromGpusByTheirGlNames) {
  const std::pair<const char*, bool> names[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Software Rasterizer", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},  // LLVM, yet a GPU
      {"NVIDIA GeForce GTX 1050/PCIe/SSE2", false},
      {"", false}};
  for (const auto& [name, software] : names) EXPECT_EQ(rt::Display::isSoftwareGl(name), software) << name;
}

// Where GL draws on the CPU the game's default takes the software renderer; on a GPU it keeps GL.
TEST(Display, TheCheapestRendererIsTheSoftwareOneOnlyWhereGlIsASoftwareRasteriser) {
  rt::DisplayOptions options;
  options.fullscreen = false;
  options.windowWidth = 320;
  options.windowHeight = 240;
  std::string glName, glRenderer;
  // The first display lives only inside this block, so its names are copied out before the second
  // one is opened.
  if (auto gl = rt::Display::open(options)) {
    testsupport::keepLoadedLibrariesLoaded();
    glName = gl->rendererName();
    glRenderer = gl->glRenderer();
  }
  // A prefix test, so names that carry on after "opengl" pass too. If no display opened, glName is
  // empty and the test is skipped as well.
  if (glName.rfind("opengl", 0) != 0) GTEST_SKIP() << "no GL here: " << glName;
  options.avoidSoftwareGl = true;
  auto cheapest = rt::Display::open(options);
  ASSERT_NE(cheapest, nullptr);
  EXPECT_EQ(cheapest->rendererName(), rt::Display::isSoftwareGl(glRenderer) ? "software" : glName) << glRenderer;
}

}  // namespace
