// The windows the games open over a paused game, asked for by name with their parameters, on the
// manual clock through the real application.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "ScreenFixture.h"
#include "kit/buttons/ButtonEvent.h"
#include "kit/windows/WindowEvent.h"
#include "runtime/Shape.h"
#include "runtime/TextField.h"
#include "windows/WindowConfigMC.h"
#include "windows/WindowFinJuegoMC.h"
#include "windows/WindowPauseMC.h"
#include "windows/WindowVidaExtraMC.h"

namespace {

using screentest::tapOn;
using shelltest::App;

// When a window opened, started closing and closed on the loop's clock, and what it answered.
struct Watched {
  // Holding the window here keeps it and its result readable after it has closed.
  std::shared_ptr<WindowMC> window;
  double requestedMs = 0;
  // Minus one means the event has not happened yet; the checks below test for zero or more.
  double openedMs = -1;
  double closingMs = -1;
  double closedMs = -1;
  // A window may answer null, so the starting value is a string: a null result then proves that
  // the closed event was heard.
  Params result = "unread";

  // False again as soon as closing starts, even though the window is still sliding out.
  bool isOpen() const { return openedMs >= 0 && closingMs < 0; }
  bool isClosed() const { return closedMs >= 0; }
};

// Opens a window and records its events. The listeners are added after the window has been asked
// for, which works because it opens over later ticks; the clock must not advance in between. If no
// window comes back, the record is returned with a null window and no times.
std::shared_ptr<Watched> openWatched(App& app, const char* name, const Params& params = Params::object()) {
  auto w = std::make_shared<Watched>();
  w->window = Globals::openWindow(name, params);
  if (!w->window) return w;
  // Reads the manual clock, so times move only when the app ticks. The app is held by reference
  // and has to outlive the window.
  auto now = [&app] { return app.h.clock().nowMs(); };
  w->requestedMs = now();
  // The record owns the window and the window owns its listeners, so a shared pointer captured in
  // them would form a cycle and neither would be freed.
  std::weak_ptr<Watched> weak = w;
  w->window->once(WindowEvent::ON_WINDOW_OPENED, [weak, now](rt::Event&) {
    if (auto s = weak.lock()) s->openedMs = now();
  });
  w->window->once(WindowEvent::ON_WINDOW_CLOSING, [weak, now](rt::Event&) {
    if (auto s = weak.lock()) s->closingMs = now();
  });
  w->window->once(WindowEvent::ON_WINDOW_CLOSED, [weak, now](rt::Event&) {
    if (auto s = weak.lock()) {
      s->closedMs = now();
      s->result = s->window->windowResult;
    }
  });
  return w;
}

// The limit makes a window that never opens fail the assertion around this call instead of hanging
// the test.
bool tickUntilOpen(App& app, const Watched& w) { return app.tickUntil([&] { return w.isOpen(); }, 60); }
bool tickUntilClosed(App& app, const Watched& w) { return app.tickUntil([&] { return w.isClosed(); }, 400); }

// Null when there is no window or it is not an OrvanWindowMC, so callers that use the result at
// once depend on the window having opened.
template <class T>
std::shared_ptr<T> controlOf(const Watched& w, const char* name) {
  auto window = std::dynamic_pointer_cast<OrvanWindowMC>(w.window);
  return window ? window->control<T>(name) : nullptr;
}

class GameWindows : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so the tests can count on standing in
  // the world section.
  void SetUp() override { ASSERT_TRUE(screentest::reachMundo(app)); }
  App app;
};

// ---------------------------------------------------------------- pause

// The world map stays enabled under the window here, so a press that got through would reach its
// place buttons; the cover and the panel take every press instead.
TEST_F(GameWindows, PauseClosesOnAPressOnlyOnceOpenAndThePressNeverReachesTheScreen) {
  auto place = app.section()->find<MobileButtonMC>("content_mc/btn1_mc");
  ASSERT_TRUE(place);
  int placePresses = 0;
  place->addEventListener(ButtonEvent::BUTTON_PRESSED, [&](rt::Event&) { ++placePresses; });

  auto pause = openWatched(app, "pause");
  ASSERT_TRUE(std::dynamic_pointer_cast<WindowPauseMC>(pause->window));
  app.h.tick(10);
  tapOn(app, *place);  // during the slide-in
  ASSERT_TRUE(tickUntilOpen(app, *pause));
  // A few more ticks give a close wrongly started by the early press time to show.
  app.h.tick(5);
  EXPECT_TRUE(pause->isOpen()) << "a press during the slide-in closed it";

  const rt::Point p = screentest::centreOf(*place);
  screentest::pressAt(app, p);
  // Checked before the release and without a tick: it is the press that closes the window.
  EXPECT_GE(pause->closingMs, 0) << "the press anywhere closes it at once";
  screentest::releaseAt(app, p);
  ASSERT_TRUE(tickUntilClosed(app, *pause));
  // The cover can outlast the window, so the checks on presses and progress wait until it has gone
  // too.
  ASSERT_TRUE(screentest::waitForCoverGone(app));
  EXPECT_EQ(placePresses, 0);
  EXPECT_TRUE(pause->result.is_null());
  EXPECT_FALSE(Globals::onProgress());
  EXPECT_TRUE(app.sectionAs<SectionMundoMC>());
}

// A press on the panel itself closes it as well, and once closing it hears nothing more.
TEST_F(GameWindows, PauseClosesOnceOnAPressOverItsPanel) {
  auto pause = openWatched(app, "pause");
  ASSERT_TRUE(tickUntilOpen(app, *pause));
  // The record listens for closing once only and could not notice a second one, so this counts
  // with a lasting listener.
  int closings = 0;
  pause->window->addEventListener(WindowEvent::ON_WINDOW_CLOSING, [&](rt::Event&) { ++closings; });
  tapOn(app, *pause->window->getChildByName("content_mc"));
  // The first tap has already started the closing, so this one has to be ignored.
  tapOn(app, *pause->window->getChildByName("content_mc"));
  ASSERT_TRUE(tickUntilClosed(app, *pause));
  EXPECT_EQ(closings, 1);
}

// ---------------------------------------------------------------- settings

TEST_F(GameWindows, ConfigClosesWithTheChosenResultAndNoOtherButtonActsWhileItSlidesOut) {
  struct Case {
    const char* button;
    const char* result;
  };
  // All three cases run in the same application, so each one waits for its cover to go before the
  // next window is opened.
  for (const Case& c : std::vector<Case>{{"btnContinuar_mc", WindowConfigMC::RESULT_CONTINUAR},
                                         {"btnInstrucciones_mc", WindowConfigMC::RESULT_INSTRUCCIONES},
                                         {"btnSalir_mc", WindowConfigMC::RESULT_SALIR}}) {
    auto config = openWatched(app, "config");
    ASSERT_TRUE(tickUntilOpen(app, *config)) << c.button;
    tapOn(app, *controlOf<MobileButtonMC>(*config, c.button));
    ASSERT_GE(config->closingMs, 0) << c.button;
    // Every other button is dead while the panel leaves.
    for (const char* other : {"btnContinuar_mc", "btnInstrucciones_mc", "btnSalir_mc", "btnMusica_mc", "btnSonido_mc"}) {
      // The list includes the button just pressed, so a repeated tap on it is covered as well.
      tapOn(app, *controlOf<MobileButtonMC>(*config, other));
    }
    ASSERT_TRUE(tickUntilClosed(app, *config)) << c.button;
    EXPECT_EQ(config->result, c.result) << c.button;
    // Both switches still being on shows that the taps on the music and sound buttons during the
    // slide-out did nothing.
    EXPECT_TRUE(SoundManager::musica()) << c.button;
    EXPECT_TRUE(SoundManager::sonido()) << c.button;
    ASSERT_TRUE(screentest::waitForCoverGone(app));
  }
}

// The window's switches are the header's: the music stops and starts, and the header's and the
// window's off marks agree with the switch.
TEST_F(GameWindows, ConfigSwitchesAreTheHeadersAndReallyStopAndStartTheMusic) {
  // The volume checks below dereference the current loop, so music must already be playing.
  ASSERT_TRUE(SoundManager::currentLoop());
  auto headerMusica = screentest::headerButton(app, "btnMusica_mc");
  auto headerSonido = screentest::headerButton(app, "btnSonido_mc");
  auto config = openWatched(app, "config");
  ASSERT_TRUE(tickUntilOpen(app, *config));
  auto musica = controlOf<MobileButtonMC>(*config, "btnMusica_mc");
  auto sonido = controlOf<MobileButtonMC>(*config, "btnSonido_mc");
  EXPECT_FALSE(musica->apagado_mc()->visible());

  tapOn(app, *musica);
  EXPECT_FALSE(SoundManager::musica());
  // Switching music off silences the loop but keeps it as the current one, so it can be heard
  // again when switched back on.
  EXPECT_EQ(SoundManager::currentLoop()->volume(), 0);
  EXPECT_TRUE(musica->apagado_mc()->visible());
  EXPECT_TRUE(headerMusica->apagado_mc()->visible());
  tapOn(app, *sonido);
  EXPECT_FALSE(SoundManager::sonido());
  EXPECT_TRUE(sonido->apagado_mc()->visible());
  EXPECT_TRUE(headerSonido->apagado_mc()->visible());
  app.h.tick(5);
  EXPECT_TRUE(config->isOpen()) << "a switch keeps the window open";

  tapOn(app, *musica);
  EXPECT_TRUE(SoundManager::musica());
  EXPECT_EQ(SoundManager::currentLoop()->volume(), 1);
  EXPECT_FALSE(musica->apagado_mc()->visible());
  EXPECT_FALSE(headerMusica->apagado_mc()->visible());
  tapOn(app, *controlOf<MobileButtonMC>(*config, "btnContinuar_mc"));
  ASSERT_TRUE(tickUntilClosed(app, *config));
  EXPECT_EQ(config->result, WindowConfigMC::RESULT_CONTINUAR);
  EXPECT_TRUE(SoundManager::musica());
  EXPECT_FALSE(SoundManager::sonido()) << "the switches outlive the window";

  // A new window shows the switches as they are.
  auto again = openWatched(app, "config");
  // Read straight after opening, without a tick: the marks have to be right before the window
  // slides in.
  EXPECT_FALSE(controlOf<MobileButtonMC>(*again, "btnMusica_mc")->apagado_mc()->visible());
  EXPECT_TRUE(controlOf<MobileButtonMC>(*again, "btnSonido_mc")->apagado_mc()->visible());
}

// ---------------------------------------------------------------- end of game

TEST_F(GameWindows, FinJuegoShowsItsParametersWithDefaultsAndFiveDigitNumbers) {
  struct Case {
    Params params;
    const char* titulo;
    const char* texto;
    int icon;
    const char* puntos;
    const char* best;
  };
  // The rows cover the edge cases. An empty title counts as a missing one, and values of the wrong
  // type fall back to the defaults. Five digits is a minimum, so 123456 stays whole. The fraction
  // of 42.7 is dropped rather than rounded, giving 00042, and the sign of -5 stands before its
  // five digits. Unknown point types, 0 and 9, show the first icon.
  const std::vector<Case> cases = {
      {Params::object(), "NOMBRE DE JUEGO", "", 1, "00000", "00000"},
      {{{"puntos", 120}, {"bestScore", 99999}, {"titulo", "ZUMBELO"}, {"texto", "¡Seguí así!"}}, "ZUMBELO", "¡Seguí así!", 1,
       "00120", "99999"},
      {{{"puntos", 0}, {"bestScore", 123456}, {"titulo", ""}, {"puntosType", WindowFinJuegoMC::PUNTOS_TYPE_GOTAS}},
       "NOMBRE DE JUEGO", "", 2, "00000", "123456"},
      {{{"puntos", 42.7}, {"bestScore", -5}, {"puntosType", 0}}, "NOMBRE DE JUEGO", "", 1, "00042", "-00005"},
      {{{"puntos", "mucho"}, {"titulo", 7}, {"puntosType", 9}}, "NOMBRE DE JUEGO", "", 1, "00000", "00000"},
  };
  for (const auto& c : cases) {
    auto fin = openWatched(app, "finJuego", c.params);
    const std::string label = c.params.dump();
    EXPECT_EQ(controlOf<rt::TextField>(*fin, "titulo_txt")->text(), c.titulo) << label;
    EXPECT_EQ(controlOf<rt::TextField>(*fin, "texto_txt")->text(), c.texto) << label;
    EXPECT_EQ(controlOf<rt::MovieClip>(*fin, "ico_mc")->currentFrame(), c.icon) << label;
    EXPECT_EQ(controlOf<rt::TextField>(*fin, "puntos_txt")->text(), c.puntos) << label;
    EXPECT_EQ(controlOf<rt::TextField>(*fin, "bestScore_txt")->text(), c.best) << label;
    // The window is closed without waiting for it to open, so closing has to work during the
    // slide-in as well.
    fin->window->close();
    ASSERT_TRUE(tickUntilClosed(app, *fin));
  }
}

TEST_F(GameWindows, FinJuegoOnlyRetryGivesAResult) {
  struct Case {
    const char* button;
    // Held as Params rather than text because continuing answers null.
    Params result;
  };
  for (const Case& c : std::vector<Case>{{"btnContinuar_mc", nullptr}, {"btnReintentar_mc", WindowFinJuegoMC::RESULT_REINTENTAR}}) {
    auto fin = openWatched(app, "finJuego", {{"puntos", 10}});
    ASSERT_TRUE(tickUntilOpen(app, *fin));
    tapOn(app, *controlOf<MobileButtonMC>(*fin, c.button));
    ASSERT_TRUE(tickUntilClosed(app, *fin));
    EXPECT_EQ(fin->result, c.result) << c.button;
  }
}

// ---------------------------------------------------------------- extra life

// The clock's frame for the seconds left, from the formula the window must follow.
int clockFrameFor(double restante) {
  // With 5 seconds left this gives 1, with 2.5 it gives 1 + floor(99.5) = 100, and with none left
  // 200. It is only valid from 0 to 5: 7 would give a negative frame.
  return 1 + static_cast<int>(std::floor(((5 - restante) / 5) * 199));
}

TEST_F(GameWindows, VidaExtraClockFillsWithQuadOutAndClosesSixSecondsAfterOpening) {
  auto offer = openWatched(app, "vidaExtra", {{"vidas", 2}});
  auto clock = controlOf<rt::MovieClip>(*offer, "reloj_mc");
  ASSERT_TRUE(clock);
  EXPECT_EQ(clock->currentFrame(), 1);
  // The window is still sliding in after these ticks, and the countdown must not have begun.
  app.h.tick(15);
  EXPECT_EQ(clock->currentFrame(), 1) << "the clock waits while the window slides in";
  ASSERT_TRUE(tickUntilOpen(app, *offer));

  auto* window = dynamic_cast<WindowVidaExtraMC*>(offer->window.get());
  std::vector<int> frames;
  // The time limit ends the loop if the window never closes; the assertion on the closing time
  // then reports it.
  while (!offer->isClosed() && app.h.clock().nowMs() < offer->openedMs + 8000) {
    app.h.tick();
    // The tick that starts the closing ends the sampling, so only values from the running
    // countdown are compared.
    if (offer->closingMs >= 0) break;
    const double u = std::min(1.0, (app.h.clock().nowMs() - offer->openedMs) / 5000);
    // Quadratic ease out: halfway through, u is 0.5 and eased is 0.75, so 1.25 seconds are shown
    // as left and the clock is at frame 1 + floor(149.25) = 150.
    const double eased = 1 - (1 - u) * (1 - u);
    const double expected = 5 - 5 * eased;
    EXPECT_NEAR(window->restante(), expected, 1e-9) << "at " << app.h.clock().nowMs();
    EXPECT_EQ(clock->currentFrame(), clockFrameFor(window->restante()));
    frames.push_back(clock->currentFrame());
  }
  ASSERT_GE(offer->closingMs, 0);
  EXPECT_GE(offer->closingMs - offer->openedMs, 5000);
  // Closing is noticed on a tick, so it may come late by less than one tick, but never early.
  EXPECT_LT(offer->closingMs - offer->openedMs, 5000 + app.h.loop().tickMs());
  EXPECT_GE(offer->closingMs - offer->requestedMs, 6000 - 1e-6);
  // Opening and closing each fall on a tick, so the total since the request may be late by up to
  // two. The small margin on the lower bound allows for rounding in the summed tick times.
  EXPECT_LT(offer->closingMs - offer->requestedMs, 6000 + 2 * app.h.loop().tickMs());
  EXPECT_EQ(clock->currentFrame(), 200);
  // Fast at first, then slower.
  ASSERT_GT(frames.size(), 100u);
  const std::size_t tenth = frames.size() / 10;
  // Compares the frames gained in the first and last tenths. By the easing, the first covers about
  // 19 percent of the 199 steps, some 37 frames, and the last about 1 percent, some 2 frames.
  EXPECT_GT(frames[tenth] - frames[0], frames.back() - frames[frames.size() - 1 - tenth]);
  ASSERT_TRUE(tickUntilClosed(app, *offer));
  EXPECT_TRUE(offer->result.is_null());
}

// Whatever the seconds left are set to, the clock shows one of its own frames: none left or less
// is full, the whole offer or more is empty, and a value that is not a number shows it empty.
TEST_F(GameWindows, VidaExtraClockStaysWithinItsFramesForAnyValue) {
  auto offer = openWatched(app, "vidaExtra", {{"vidas", 1}});
  auto* window = dynamic_cast<WindowVidaExtraMC*>(offer->window.get());
  ASSERT_TRUE(window);
  auto clock = controlOf<rt::MovieClip>(*offer, "reloj_mc");
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double restante;
    int frame;
  };
  // Infinities and the value that is not a number need their own rows: converting them to int is
  // undefined in C++, and a NaN fails every ordered comparison, so a simple range check can let it
  // through.
  for (const Case& c : std::vector<Case>{{5, 1},     {2.5, 100}, {0, 200},   {-1, 200}, {-1e12, 200}, {-inf, 200},
                                         {7, 1},     {1e12, 1},  {inf, 1},   {std::nan(""), 1}}) {
    // No tick passes between setting and reading, so the frame has to follow at once, and the
    // countdown cannot overwrite the value.
    window->setRestante(c.restante);
    EXPECT_EQ(clock->currentFrame(), c.frame) << c.restante;
  }
}

// The clock's fill is a few pieces turned and clipped, drawn once, not a new drawing for each of
// its 200 frames; and every frame shows the share of the offer gone, clockwise from the top.
TEST_F(GameWindows, VidaExtraClockDrawsItsPiecesOnceAndFillsClockwise) {
  auto offer = openWatched(app, "vidaExtra", {{"vidas", 1}});
  ASSERT_TRUE(tickUntilOpen(app, *offer));
  offer->window->disable();  // the countdown stops: the frames are set here
  auto clock = controlOf<rt::MovieClip>(*offer, "reloj_mc");
  ASSERT_TRUE(clock);
  // A set, because the same shape is met again on many frames and must be counted once. The shared
  // pointers also keep shapes alive if a frame removes them.
  std::set<std::shared_ptr<rt::Shape>> drawn;
  // A lambda cannot call itself by name, so it receives itself as its first argument, and the
  // explicit return type lets it recurse.
  const auto collect = [&](const auto& self, const rt::DisplayObjectPtr& o) -> void {
    if (auto shape = std::dynamic_pointer_cast<rt::Shape>(o)) drawn.insert(shape);
    if (const auto* c = o->asContainer()) {
      for (const auto& child : c->children()) self(self, child);
    }
  };
  constexpr std::uint32_t kRed = 0xFFE8453C, kWhite = 0xFFFFFFFF;
  for (int frame = 1; frame <= WindowVidaExtraMC::RELOJ_FRAMES; ++frame) {
    clock->gotoAndStop(frame);
    // The tick comes before collecting so that this frame is drawn and any new rasterisation is
    // counted.
    app.h.tick();
    collect(collect, clock);
    // Frames whose hand is well away from the two halves' common edge, in both halves.
    if (frame != 30 && frame != 60 && frame != 130 && frame != 170) continue;
    const auto shot = app.h.capture();
    // The angle filled so far, in radians: 0 at frame 1 and a full turn at frame 200. Frame 30
    // gives 29/199 of a turn, about 52 degrees.
    const double gone = 2 * M_PI * (frame - 1) / (WindowVidaExtraMC::RELOJ_FRAMES - 1);
    const auto colourAt = [&](double angle) {
      // Samples 45 units from the clock's origin. Since y grows downwards, sine for x and minus
      // cosine for y put angle 0 at the top and turn clockwise.
      const rt::Point p = clock->localToGlobal({45 * std::sin(angle), -45 * std::cos(angle)});
      return testsupport::pixelAt(shot.get(), static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)));
    };
    // The samples lie 0.3 radians, about 17 degrees, to either side of the hand, clear of its soft
    // edge.
    EXPECT_TRUE(testsupport::colourNear(colourAt(gone - 0.3), kRed, 24)) << "frame " << frame << " behind the hand";
    EXPECT_TRUE(testsupport::colourNear(colourAt(gone + 0.3), kWhite, 24)) << "frame " << frame << " ahead of the hand";
  }
  std::uint64_t rasterisations = 0;
  for (const auto& shape : drawn) rasterisations += shape->rasterisations();
  // The limit is for all shapes together over 200 frames, so drawing even one shape anew on each
  // frame would far exceed it.
  EXPECT_LE(rasterisations, 10u) << "over " << drawn.size() << " shapes";
}

TEST_F(GameWindows, VidaExtraTakenAtFourPointNineSecondsStopsTheClockWhereItWas) {
  auto offer = openWatched(app, "vidaExtra", {{"vidas", 1}});
  ASSERT_TRUE(tickUntilOpen(app, *offer));
  ASSERT_TRUE(app.tickUntil([&] { return app.h.clock().nowMs() >= offer->openedMs + 4900; }, 200));
  auto clock = controlOf<rt::MovieClip>(*offer, "reloj_mc");
  const int frameAtPress = clock->currentFrame();
  // At 4900 ms, u is 0.98 and eased is 0.9996, which gives frame 1 + floor(198.92) = 199. The last
  // frame is kept for the end of the countdown.
  EXPECT_LT(frameAtPress, 200);
  tapOn(app, *controlOf<MobileButtonMC>(*offer, "btnSeguirJugando_mc"));
  ASSERT_TRUE(tickUntilClosed(app, *offer));
  EXPECT_EQ(offer->result, WindowVidaExtraMC::SEGUIR_JUGANDO);
  // The clip is still held here after the window has closed, so a countdown that went on during
  // the slide-out would show.
  EXPECT_EQ(clock->currentFrame(), frameAtPress);
}

TEST_F(GameWindows, VidaExtraShowsTheSavedLivesOrOne) {
  struct Case {
    Params params;
    const char* shown;
  };
  // Zero lives is treated like a missing value and shows 1.
  for (const Case& c : std::vector<Case>{{{{"vidas", 3}}, "3"}, {Params::object(), "1"}, {{{"vidas", 0}}, "1"}, {{{"vidas", 9}}, "9"}}) {
    auto offer = openWatched(app, "vidaExtra", c.params);
    EXPECT_EQ(controlOf<rt::TextField>(*offer, "vidas_txt")->text(), c.shown) << c.params.dump();
    offer->window->close();
    ASSERT_TRUE(tickUntilClosed(app, *offer));
  }
}

// On the widest phone shape only a band of the design area shows; every control of every window
// stays inside the screen.
TEST(GameWindowsOnAPhone, ControlsStayInsideTheVisibleScreen) {
  // Builds its own application because the fixture's has the default shape.
  App app(2340, 1080);
  ASSERT_TRUE(screentest::reachMundo(app));
  const rt::Rect screen{0, 0, 2340, 1080};
  for (const char* name : {"pause", "config", "finJuego", "vidaExtra"}) {
    // Every window gets the same parameters; the long text is there for the end of game window,
    // which shows it.
    auto w = openWatched(app, name, {{"texto", "Vas por buen camino, volvé a intentarlo para mejorar tu alimentación."}});
    // Bounds are taken only once the window is open, since during the slide-in the controls are
    // not yet in their final place.
    ASSERT_TRUE(tickUntilOpen(app, *w)) << name;
    auto panel = std::dynamic_pointer_cast<OrvanWindowMC>(w->window)->content();
    ASSERT_TRUE(panel) << name;
    for (std::size_t i = 0; i < panel->numChildren(); ++i) {
      const auto control = panel->getChildAt(i);
      if (control->name().empty()) continue;  // the panel's art
      // Global bounds are in screen pixels, so they compare directly with the 2340 by 1080 screen.
      const rt::Rect r = control->getBounds(nullptr);
      EXPECT_GE(r.y, screen.y) << name << "/" << control->name();
      EXPECT_LE(r.y + r.height, screen.height) << name << "/" << control->name();
      EXPECT_GE(r.x, screen.x) << name << "/" << control->name();
      EXPECT_LE(r.x + r.width, screen.width) << name << "/" << control->name();
    }
    w->window->close();
    ASSERT_TRUE(tickUntilClosed(app, *w));
  }
}

}  // namespace
