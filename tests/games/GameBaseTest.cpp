/*
 * Checks the life cycle and the announcements of GameBaseMC through small subclasses that count
 * handler attachments or ticks and make some of its operations callable from a test. A table of
 * step sequences drives a new game through start, pause, ending, end and extra life, then compares
 * the final status and the handler count. A listener object stores the events a game sends, in
 * order, next to the debug lines, so tests can compare whole sequences. The last test puts a game
 * under a loop with a manual clock, where attachment shows as real ticks.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "events/GameEvent.h"
#include "runtime/Clock.h"
#include "runtime/Debug.h"
#include "runtime/Loop.h"
#include "sections/common/GameBaseMC.h"
#include "support/DebugLines.h"

namespace {

// A game that records how many times its handlers are attached, so a double attachment shows.
class ProbeGame : public GameBaseMC {
 public:
  // Goes up by one on each attach but straight to 0 on a detach, so a 2 means two attaches with no
  // detach between them.
  int attached = 0;
  using GameBaseMC::loseVida;
  using GameBaseMC::onGameEnded;
  using GameBaseMC::onGameEnding;

 protected:
  void addGameListeners() override { ++attached; }
  void removeGameListeners() override { attached = 0; }
};

// Every event the game sends, in order, with the value the listener read inside the call.
struct Heard {
  std::vector<std::string> types;
  std::vector<double> values;
  testsupport::DebugLines debug;

  // The listeners capture this object and the game by address, so a Heard must stay in place and
  // outlive the last event the test causes.
  explicit Heard(ProbeGame& game) {
    for (const char* type : {GameEvent::ON_PUNTOS_CHANGED, GameEvent::ON_VIDAS_CHANGED, GameEvent::ON_GAME_ENDED}) {
      game.on<GameEvent>(type, [this, &game](GameEvent& e) {
        types.push_back(e.type());
        // Only a points event records the points; the end event, like a lives event, records the
        // lives.
        values.push_back(e.type() == GameEvent::ON_PUNTOS_CHANGED ? game.puntos() : game.vidas());
      });
    }
  }
};

using Step = std::function<void(ProbeGame&)>;
const Step kInit = [](ProbeGame& g) { g.init(); };
const Step kStart = [](ProbeGame& g) { g.startGame(); };
const Step kPause = [](ProbeGame& g) { g.pauseGame(); };
const Step kResume = [](ProbeGame& g) { g.resumeGame(); };
const Step kEnding = [](ProbeGame& g) { g.onGameEnding(); };
const Step kEnded = [](ProbeGame& g) { g.onGameEnded(); };
const Step kEnd = [](ProbeGame& g) { g.endGame(); };
const Step kExtra = [](ProbeGame& g) { g.extraLife(); };

struct Transition {
  const char* what;
  std::vector<Step> steps;
  const char* status;
  // Expected handler count after the last step, not a total over the whole row.
  int attached;
};

TEST(GameBase, StatusAndHandlersFollowEachOperation) {
  // Pause has to remember which status it interrupted. Init, start, ending, pause, resume gives
  // initialized, playing, ending, paused and ending again, while the handler count goes 0, 1, 1,
  // 0, 1. A resume that assumed "playing" would bring a dying game back to life.
  const std::vector<Transition> cases = {
      {"fresh", {}, "", 0},
      {"init", {kInit}, "initialized", 0},
      {"start", {kInit, kStart}, "playing", 1},
      {"pause while playing", {kInit, kStart, kPause}, "paused", 0},
      {"resume returns to playing", {kInit, kStart, kPause, kResume}, "playing", 1},
      {"pause before start does nothing", {kInit, kPause}, "initialized", 0},
      {"resume when not paused attaches nothing twice", {kInit, kStart, kResume, kResume}, "playing", 1},
      {"ending keeps ticking", {kInit, kStart, kEnding}, "ending", 1},
      {"pause while ending", {kInit, kStart, kEnding, kPause}, "paused", 0},
      {"resume returns to ending", {kInit, kStart, kEnding, kPause, kResume}, "ending", 1},
      {"ended detaches", {kInit, kStart, kEnding, kEnded}, "ended", 0},
      {"pause after the end does nothing", {kInit, kStart, kEnding, kEnded, kPause}, "ended", 0},
      {"extra life leaves the game paused, detached", {kInit, kStart, kEnding, kEnded, kExtra}, "paused", 0},
      {"resume after an extra life plays", {kInit, kStart, kEnding, kEnded, kExtra, kResume}, "playing", 1},
      {"endGame while playing", {kInit, kStart, kEnd}, "ended", 0},
      {"endGame while paused", {kInit, kStart, kPause, kEnd}, "ended", 0},
      {"resume after endGame does nothing", {kInit, kStart, kPause, kEnd, kResume}, "ended", 0},
  };
  for (const auto& c : cases) {
    ProbeGame game;
    for (const auto& step : c.steps) step(game);
    EXPECT_EQ(game.gameStatus, c.status) << c.what;
    EXPECT_EQ(game.attached, c.attached) << c.what;
  }
}

TEST(GameBase, EveryStoreIsAnnouncedWithTheNewValueAlreadyReadable) {
  ProbeGame game;
  Heard heard(game);
  game.setPuntos(10);
  // Storing the same 10 again is announced too, so a listener can't take the event as proof that
  // the value changed.
  game.setPuntos(10);
  game.setVidas(0);
  game.setPuntos(-5);  // no bound on points
  EXPECT_EQ(heard.types, (std::vector<std::string>{"onPuntosChanged", "onPuntosChanged", "onVidasChanged",
                                                   "onPuntosChanged"}));
  EXPECT_EQ(heard.values, (std::vector<double>{10, 10, 0, -5}));
  // Only the lives setter writes a debug line; the three points stores leave none.
  EXPECT_EQ(heard.debug.lines(), (std::vector<std::string>{"vidas: 0"}));
}

TEST(GameBase, TakingALifeAtZeroNeverWraps) {
  ProbeGame game;
  game.setVidas(1);
  Heard heard(game);
  game.loseVida();
  // The count is already 0 here. An unguarded decrement of an unsigned count would wrap to a huge
  // number of lives, and a second event would be heard.
  game.loseVida();
  EXPECT_EQ(game.vidas(), 0u);
  EXPECT_EQ(heard.types.size(), 1u) << "only the life that was there is taken";
}

TEST(GameBase, OnlyTheGamesOwnEndingSendsTheEndEvent) {
  {
    ProbeGame game;
    Heard heard(game);
    game.init();
    game.startGame();
    game.onGameEnding();
    // Pausing and resuming in the middle of the ending must add neither an event nor a debug line
    // to the lists below.
    game.pauseGame();
    game.resumeGame();
    game.onGameEnded();
    EXPECT_EQ(heard.types, (std::vector<std::string>{"onGameEnded"}));
    EXPECT_EQ(heard.debug.lines(), (std::vector<std::string>{"game ending", "game ended"}));
  }
  {
    ProbeGame game;
    Heard heard(game);
    game.init();
    game.startGame();
    // Ends in the same "ended" status as the game's own ending, as the table above shows, but
    // without the event.
    game.endGame();
    EXPECT_TRUE(heard.types.empty()) << "a closed screen gets no end-of-game flow";
  }
}

TEST(GameBase, ExtraLifeAfterTheEndContinuesWithOneLifeAndThePoints) {
  ProbeGame game;
  game.init();
  game.setPuntos(70);
  game.setVidas(0);
  game.startGame();
  game.onGameEnding();
  game.onGameEnded();
  // Listening starts only here, so the stores made during setup and the end event stay out of both
  // lists.
  Heard heard(game);
  game.extraLife();
  EXPECT_EQ(game.attached, 0) << "the caller resumes";
  game.resumeGame();
  EXPECT_EQ(game.gameStatus, "playing");
  EXPECT_EQ(game.vidas(), 1u);
  EXPECT_EQ(game.puntos(), 70);
  EXPECT_EQ(heard.types, (std::vector<std::string>{"onVidasChanged"}));
  EXPECT_EQ(heard.debug.lines(), (std::vector<std::string>{"vidas: 1"}));
}

}  // namespace

namespace {

// A game whose only handler is its per-frame tick.
class TickingGame : public GameBaseMC {
 public:
  explicit TickingGame(int& ticks) : ticks_(ticks) {}

 protected:
  void addGameListeners() override {
    GameBaseMC::addGameListeners();
    attachTick([this] { ++ticks_; });
  }
  void removeGameListeners() override {
    GameBaseMC::removeGameListeners();
    detachTick();
  }

 private:
  // Refers to the test's own counter, so the count can still be read after the game is destroyed.
  int& ticks_;
};

TEST(GameBase, TheTickRunsOncePerLoopTickOnlyWhileAttachedAndNeverAfterTheGameIsGone) {
  rt::ManualClock clock;
  rt::Loop loop(clock, 30);
  int ticks = 0;
  auto game = std::make_shared<TickingGame>(ticks);
  game->init();
  loop.tick();
  EXPECT_EQ(ticks, 0) << "nothing moves before the start";
  game->startGame();
  game->startGame();  // a second start replaces the handler rather than doubling it
  loop.tick();
  EXPECT_EQ(ticks, 1);
  game->pauseGame();
  loop.tick();
  EXPECT_EQ(ticks, 1) << "paused";
  game->resumeGame();
  loop.tick();
  EXPECT_EQ(ticks, 2);
  // This drops the test's pointer with the tick still attached and no pause or end before it. A
  // handler left in the loop would run on a destroyed object at the next tick.
  game.reset();  // dropped while playing
  loop.tick();
  EXPECT_EQ(ticks, 2);
}

}  // namespace
