// The runner's screen through the real windows: pausing, the settings window's three ways out,
// and the end of a game through the end-of-game window to a fresh game or the trivia question.
#include <gtest/gtest.h>

#include <string>

#include "RunnerScreenFixture.h"
#include "data/AppData.h"
#include "runtime/Foreground.h"
#include "sections/SectionMacro2MC.h"
#include "windows/OrvanWindowMC.h"

namespace {
using screentest::pressControl;
using screentest::waitForWindow;
using screentest::windowNamed;

class RunnerFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    screen = runnertest::reachRunner(app, [] { AppData::HIDRATACION_INSTRUCCIONES = true; });
    ASSERT_TRUE(screen);
    ASSERT_TRUE(app.tickUntil([&] { return playing() && !Globals::onProgress(); }));
  }

  JuegoHidratacionMC& game() { return *app.sectionAs<SectionJuegoHidratacionMC>()->juego(); }
  bool playing() { return app.sectionAs<SectionJuegoHidratacionMC>() && game().gameStatus == GameBaseMC::STATUS_PLAYING; }
  HeaderConfig& header() { return *app.section()->headerConfig; }

  // Where the run stands: a paused game holds all of it.
  struct Moment {
    unsigned frame;
    double scroll, y, speedY;
    bool operator==(const Moment&) const = default;
  };
  Moment moment() {
    return {game().timer()->currentCount(), game().escenarioX(), game().personaje()->y(), game().personaje()->speedY};
  }

  // Ticks until the window has slid out and the game runs again.
  bool waitUntilPlaying() {
    return app.tickUntil([&] { return playing() && app.main->windowsHolder_mc->numChildren() == 0 && !Globals::onProgress(); },
                         300, 0);
  }

  // A game without a press: the puma drinks the first drops and runs into the water.
  std::shared_ptr<OrvanWindowMC> loseAndWaitForTheEndWindow() {
    testsupport::WithoutDrawing fast(app.h);
    app.tickUntil([&] { return game().gameStatus == GameBaseMC::STATUS_ENDED; }, 400, 0);
    return waitForWindow(app, "finJuego");
  }

  shelltest::App app;
  SectionJuegoHidratacionMC* screen = nullptr;
};

TEST_F(RunnerFlow, PauseHoldsTheRunAndThePressThatClosesItResumesOnTheSameFrame) {
  app.h.tick(20);
  auto button = screentest::headerButton(app, "btnPause_mc");
  ASSERT_TRUE(button);
  screentest::tapOn(app, *button);  // the press also makes the puma jump
  auto pause = waitForWindow(app, "pause");
  ASSERT_TRUE(pause);
  EXPECT_EQ(game().gameStatus, GameBaseMC::STATUS_PAUSED);
  EXPECT_FALSE(header().functionPause) << "the screen is disabled behind the window";
  const Moment paused = moment();
  EXPECT_TRUE(game().personaje()->jumping);
  app.h.tick(45);
  EXPECT_EQ(moment(), paused);

  screentest::tapOn(app, *pause);
  ASSERT_TRUE(waitUntilPlaying());
  EXPECT_EQ(moment(), paused);
  EXPECT_FALSE(game().personaje()->doubleJump) << "the press that closed the window reached the game";
  EXPECT_TRUE(header().functionPause);
  app.h.tick();
  EXPECT_EQ(game().timer()->currentCount(), paused.frame + 1);
}

// Unlike the feeding game, the runner does not pause itself when the application loses the foreground.
TEST_F(RunnerFlow, LosingTheForegroundDoesNotPauseTheRun) {
  const unsigned before = game().timer()->currentCount();
  app.h.stage().setActive(false);
  app.h.tick(5);
  app.h.stage().setActive(true);
  EXPECT_FALSE(windowNamed(app, "pause"));
  EXPECT_EQ(game().gameStatus, GameBaseMC::STATUS_PLAYING);
  EXPECT_EQ(game().timer()->currentCount(), before + 5);
}

TEST_F(RunnerFlow, TheSettingsShowTheInstructionsAgainGoOnAndLeaveUnrecorded) {
  ASSERT_TRUE(header().functionConfig);
  header().functionConfig();
  auto config = waitForWindow(app, "config");
  ASSERT_TRUE(config);
  EXPECT_EQ(game().gameStatus, GameBaseMC::STATUS_PAUSED);
  const Moment paused = moment();

  pressControl(app, *config, "btnInstrucciones_mc");
  auto pages = waitForWindow(app, "instrucciones");
  ASSERT_TRUE(pages);
  EXPECT_EQ(pages->windowParams["images"], (Params{"instrucciones_2_1.png", "instrucciones_2_2.png", "instrucciones_2_3.png"}));
  EXPECT_EQ(pages->windowParams["assetsSwf"], "macro2_assets");
  EXPECT_EQ(game().gameStatus, GameBaseMC::STATUS_PAUSED);
  EXPECT_FALSE(header().functionConfig);
  pages->close();
  ASSERT_TRUE(waitUntilPlaying());
  EXPECT_EQ(moment(), paused) << "the game goes on where it was, not from the start";

  header().functionConfig();
  config = waitForWindow(app, "config");
  ASSERT_TRUE(config);
  pressControl(app, *config, "btnContinuar_mc");
  ASSERT_TRUE(waitUntilPlaying());
  EXPECT_EQ(moment(), paused);

  app.h.tick(10);
  header().functionConfig();
  config = waitForWindow(app, "config");
  ASSERT_TRUE(config);
  pressControl(app, *config, "btnSalir_mc");
  ASSERT_TRUE(app.reach<SectionMacro2MC>());
  EXPECT_EQ(AppData::getTotGames(AppData::GAME_HIDRATACION), 0);
  EXPECT_EQ(AppData::getBestScore(AppData::GAME_HIDRATACION), 0);
}

// Every game records itself and opens the end window at once: no extra life is ever offered, not
// even with one earned. Retrying gives a fresh game; the end window's other button, the trivia.
TEST_F(RunnerFlow, TheEndWindowRetriesAFreshGameAndNeverOffersAnExtraLife) {
  const std::string praise = SectionJuegoHidratacionMC::TEXTO_MEJOR, encouragement = SectionJuegoHidratacionMC::TEXTO_ANIMO;
  double firstScore = 0;
  // The same run each time: a first game beats 0, later ones only equal it; the third earns an extra life.
  for (int played = 1; played <= 4; ++played) {
    auto fin = loseAndWaitForTheEndWindow();
    ASSERT_TRUE(fin) << "game " << played;
    EXPECT_FALSE(windowNamed(app, "vidaExtra"));
    if (played == 1) firstScore = game().puntos();
    EXPECT_GT(firstScore, 0);
    EXPECT_EQ(fin->windowParams, (Params{{"puntos", firstScore},
                                         {"bestScore", firstScore},
                                         {"titulo", "TRAVALIO"},
                                         {"texto", played == 1 ? praise : encouragement},
                                         {"puntosType", 2}}))
        << "game " << played;
    EXPECT_EQ(AppData::getTotGames(AppData::GAME_HIDRATACION), played);
    if (played == 4) break;
    auto* before = app.section();
    pressControl(app, *fin, "btnReintentar_mc");
    ASSERT_TRUE(app.tickUntil([&] { return app.section() != before && playing() && !Globals::onProgress(); }));
    EXPECT_FALSE(windowNamed(app, "instrucciones"));
    EXPECT_EQ(game().puntos(), 0);
    EXPECT_EQ(game().timer()->currentCount(), 0u);
    EXPECT_EQ(game().escenarioX(), 0);
    EXPECT_EQ(header().puntos, 0);
    EXPECT_TRUE(header().showBestScore);
    EXPECT_EQ(header().bestScore, firstScore);
  }
  EXPECT_EQ(AppData::getVidasExtra(AppData::GAME_HIDRATACION), 1);

  pressControl(app, *windowNamed(app, "finJuego"), "btnContinuar_mc");
  ASSERT_TRUE(app.tickUntil([&] { return app.section() && app.section()->sectionParams.contains("game") && !Globals::onProgress(); }));
  EXPECT_EQ(app.section()->sectionParams, (Params{{"game", "hidratacion"}, {"prevSec", "macro2"}}));
}

TEST_F(RunnerFlow, NeitherButtonPausesARunThatIsEnding) {
  testsupport::WithoutDrawing fast(app.h);
  ASSERT_TRUE(app.tickUntil([&] { return game().gameStatus == GameBaseMC::STATUS_ENDING; }, 400, 0));
  for (int i = 0; i < 3; ++i) {
    if (header().functionPause) header().functionPause();
    if (header().functionConfig) header().functionConfig();
    app.h.tick();
  }
  EXPECT_FALSE(windowNamed(app, "pause"));
  EXPECT_FALSE(windowNamed(app, "config"));
  EXPECT_NE(game().gameStatus, GameBaseMC::STATUS_PAUSED);
}
}  // namespace
