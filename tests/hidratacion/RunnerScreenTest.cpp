/*
 * Drives the runner game through its real screen and checks what the player would meet: header,
 * instructions, jump, win, loss and the end window. Each test builds its own App, gets to the
 * screen with reachRunner and has to close the instructions before the puma runs. Window requests
 * are caught by a listener on GlobalEvent::ON_OPEN_WINDOW that copies values into locals of the
 * test, so those locals are declared ahead of the listener that refers to them. The winning test
 * takes its presses from RunPlanner and replays the same plan for a second game.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <vector>

#include "RunPlanner.h"
#include "RunnerScreenFixture.h"
#include "data/AppData.h"
#include "events/GlobalEvent.h"
#include "sections/hidratacion/elementos/ElementoComidaMC.h"
#include "sections/hidratacion/elementos/ElementoInteractivoMC.h"

namespace {
using runnertest::closeInstructions;
using runnertest::pressScene;
using runnertest::reachRunner;
using shelltest::App;

// Drops drunk so far: every drop of the drops' layer that has left its normal state.
int dropsDrunk(JuegoHidratacionMC& game) {
  int n = 0;
  for (const auto& child : game.holder("elementosComidaHolder_mc")->children()) {
    auto drop = std::dynamic_pointer_cast<ElementoComidaMC>(child);
    // The bool is added as 0 or 1. A child of another class casts to null, and the short circuit
    // makes it count 0 without reading its status: a layer with one other child, one normal drop
    // and one drunk drop gives 1.
    n += drop && drop->status != ElementoComidaMC::STATUS_NORMAL;
  }
  return n;
}

TEST(RunnerScreen, TheTopicScreensGameButtonOpensTheRunnerWithItsHeaderAndInstructionsOnce) {
  App app;
  auto* screen = reachRunner(app);
  ASSERT_TRUE(screen);
  const auto& header = *screen->headerConfig;
  EXPECT_TRUE(header.showPause);
  EXPECT_TRUE(header.showConfig);
  EXPECT_TRUE(header.showPuntos);
  EXPECT_EQ(header.puntosType, HeaderConfig::PUNTOS_TYPE_GOTAS);
  EXPECT_FALSE(header.showBestScore);
  EXPECT_FALSE(header.showVidas);
  EXPECT_FALSE(header.showVolver);
  EXPECT_EQ(SoundManager::currentLoop()->soundId(), "loop_arcade2.mp3");
  // First visit ever: the flag is saved before the pages show.
  EXPECT_TRUE(AppData::HIDRATACION_INSTRUCCIONES);
  // Looks in the save file itself, since the flag above would be true in memory even if it had not
  // been written out.
  EXPECT_NE(screentest::saveFileBytes().find("\"hidratacionInstrucciones\":\"1\""), std::string::npos)
      << screentest::saveFileBytes();
  auto window = runnertest::topWindow(app);
  ASSERT_TRUE(window);
  EXPECT_EQ(window->windowName, "instrucciones");
  // The extra parentheses keep the commas inside the braces from being taken as separate macro
  // arguments.
  EXPECT_EQ(window->windowParams["images"], (Params{"instrucciones_2_1.png", "instrucciones_2_2.png", "instrucciones_2_3.png"}));
  // The game must not be under way behind the instructions; closing them is what sets the puma
  // running.
  EXPECT_EQ(screen->juego()->gameStatus, GameBaseMC::STATUS_INITIALIZED);
  ASSERT_TRUE(closeInstructions(app, *screen));
  EXPECT_EQ(screen->juego()->personaje()->status, PersonajeHidratacionMC::STATUS_RUN);
}

TEST(RunnerScreen, APressOnThePauseButtonJumpsBeforeThePauseOpens) {
  App app;
  auto* screen = reachRunner(app);
  // The && stops at a null screen, so closeInstructions is not handed a dereferenced null pointer.
  ASSERT_TRUE(screen && closeInstructions(app, *screen));
  auto& game = *screen->juego();
  ASSERT_TRUE(screentest::waitForCoverGone(app));
  // Starting on the ground makes the speed checked below that of a new jump, not of one already
  // under way.
  ASSERT_TRUE(game.personaje()->onGround);
  double speedWhenAsked = 0;
  std::string asked;
  // The speed is copied at the moment the window is asked for, because reading it afterwards could
  // not show which came first. It starts at 0, so finding -25 in it means the jump had already
  // begun.
  auto listening = Globals::getInstance().connect<GlobalEvent>(GlobalEvent::ON_OPEN_WINDOW, [&](GlobalEvent& e) {
    asked = e.windowName;
    speedWhenAsked = game.personaje()->speedY;
  });
  auto pause = screentest::headerButton(app, "btnPause_mc");
  ASSERT_TRUE(pause);
  const rt::Point p = screentest::centreOf(*pause);
  screentest::pressAt(app, p);
  // Checked between press and release: the press alone must start the jump.
  EXPECT_DOUBLE_EQ(game.personaje()->speedY, -25);
  screentest::releaseAt(app, p);
  EXPECT_EQ(asked, "pause");
  EXPECT_DOUBLE_EQ(speedWhenAsked, -25);
}

// The plan is worked out from the level's data with the package's real picture sizes; the player
// then plays it through the real screen, pressing on the planned frames, clears every cactus and
// is told it won.
TEST(RunnerScreen, APlayerPressingOnPlannedFramesWinsTheLevel) {
  App app;
  auto* screen = reachRunner(app);
  ASSERT_TRUE(screen);
  std::vector<Params> endWindows;
  auto listening = Globals::getInstance().connect<GlobalEvent>(GlobalEvent::ON_OPEN_WINDOW, [&](GlobalEvent& e) {
    if (e.windowName == "finJuego") endWindows.push_back(e.windowParams);
  });
  runnertest::RunPlanner planner;
  // Planned while the instructions are still open, so the game has not started by the time the
  // presses are ready.
  const auto plan = planner.plan();
  ASSERT_TRUE(plan) << "the level cannot be won with these picture sizes";
  ASSERT_TRUE(closeInstructions(app, *screen));
  auto& game = *screen->juego();
  testsupport::WithoutDrawing fast(app.h);
  const auto presses = runnertest::playPlanned(app, game, *plan, 2000);
  ASSERT_TRUE(presses);
  EXPECT_TRUE(game.won());
  EXPECT_FALSE(game.splashShown());
  // Equal counts mean that the win took the whole plan, with no press left over when the game
  // ended.
  EXPECT_EQ(*presses, plan->size());
  const int drunk = dropsDrunk(game);
  std::ofstream("runner_player.txt") << "winning player: " << game.puntos() << " points, " << drunk
                                     << " drops of 58, " << plan->size() << " presses\n";
  std::cout << "winning player: " << game.puntos() << " points, " << drunk << " drops of 58, " << plan->size()
            << " presses\n";
  EXPECT_GT(game.puntos(), 0);
  EXPECT_EQ(AppData::getBestScore(AppData::GAME_HIDRATACION), game.puntos());
  int cacti = 0;
  for (const auto& child : game.holder("elementosInteractivosHolder_mc")->children()) {
    auto cactus = std::dynamic_pointer_cast<ElementoInteractivoMC>(child);
    // Floor pieces share the layer and the class with the cacti, so they are skipped here.
    if (!cactus || cactus->esFlor()) continue;
    ++cacti;
    EXPECT_TRUE(cactus->activo) << "a cactus touched at world x " << cactus->x();
  }
  // Without this count an empty layer would pass, as the loop would have checked no cactus at all.
  EXPECT_EQ(cacti, 5);
  // An ASSERT, because the lines below index the first entry; it also catches an end window asked
  // for twice.
  ASSERT_EQ(endWindows.size(), 1u);
  EXPECT_EQ(endWindows[0]["texto"], SectionJuegoHidratacionMC::TEXTO_GANADO_MEJOR);
  EXPECT_EQ(endWindows[0]["titulo"], "TRAVALIO");

  // The same run again only equals the best: still a win, without the new best.
  auto fin = screentest::waitForWindow(app, "finJuego");
  ASSERT_TRUE(fin);
  screentest::pressControl(app, *fin, "btnReintentar_mc");
  // The section is looked up again on each tick, since screen and game were taken from the first
  // run. The null check covers ticks on which no such section is found, and the wait lasts until
  // play has begun and nothing is in progress.
  ASSERT_TRUE(app.tickUntil([&] {
    auto* again = app.sectionAs<SectionJuegoHidratacionMC>();
    return again && again->juego()->gameStatus == GameBaseMC::STATUS_PLAYING && !Globals::onProgress();
  }));
  ASSERT_TRUE(runnertest::playPlanned(app, *app.sectionAs<SectionJuegoHidratacionMC>()->juego(), *plan, 2000));
  // The same listener is still collecting, so the second game's window is entry 1.
  ASSERT_EQ(endWindows.size(), 2u);
  EXPECT_EQ(endWindows[1]["puntos"], endWindows[0]["puntos"]);
  EXPECT_EQ(endWindows[1]["texto"], SectionJuegoHidratacionMC::TEXTO_GANADO);
}

// Without a press the puma drinks the first drops on the ground, then runs into the water.
TEST(RunnerScreen, APlayerWhoNeverPressesLosesAndTheEndWindowGetsTheGamesRecord) {
  App app;
  std::vector<Params> endWindows;
  auto* screen = reachRunner(app);
  auto listening = Globals::getInstance().connect<GlobalEvent>(GlobalEvent::ON_OPEN_WINDOW, [&](GlobalEvent& e) {
    if (e.windowName == "finJuego") endWindows.push_back(e.windowParams);
  });
  ASSERT_TRUE(screen && closeInstructions(app, *screen));
  auto& game = *screen->juego();
  testsupport::WithoutDrawing fast(app.h);
  ASSERT_TRUE(app.tickUntil([&] { return game.gameStatus == GameBaseMC::STATUS_ENDED; }, 400));
  EXPECT_FALSE(game.won());
  EXPECT_TRUE(game.splashShown());
  EXPECT_LT(game.timer()->currentCount(), 900u);
  // One game in total also shows that the test began with no games on record.
  EXPECT_EQ(AppData::getTotGames(AppData::GAME_HIDRATACION), 1);
  EXPECT_GT(game.puntos(), 0);
  EXPECT_EQ(screen->headerConfig->puntos, game.puntos());
  ASSERT_EQ(endWindows.size(), 1u);
  // A first game beats a best score of 0.
  EXPECT_EQ(endWindows[0], (Params{{"puntos", game.puntos()},
                                   {"bestScore", game.puntos()},
                                   {"titulo", "TRAVALIO"},
                                   {"texto", SectionJuegoHidratacionMC::TEXTO_MEJOR},
                                   {"puntosType", 2}}));
}
}  // namespace
