// The end of a game through the real windows: the extra-life offer made once, the recording, the
// end-of-game texts, retrying and the trivia; the settings window's exit; losing the foreground.
#include <gtest/gtest.h>

#include <string>

#include "../screens/ScreenFixture.h"
#include "FeedingFixture.h"
#include "kit/windows/WindowMC.h"
#include "windows/OrvanWindowMC.h"

namespace {

using feeding::flyingFood;
using feeding::kArrival;

class FeedingFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(feeding::reachTopic(app));
    AppData::SAPO_INSTRUCCIONES = true;
    ASSERT_TRUE(feeding::openGame(app, 17));
  }

  JuegoAlimentacionMC& game() { return feeding::gameOf(app); }

  std::shared_ptr<OrvanWindowMC> window(const std::string& name) { return screentest::windowNamed(app, name); }
  std::shared_ptr<OrvanWindowMC> waitForWindow(const std::string& name) { return screentest::waitForWindow(app, name); }
  void press(const std::shared_ptr<OrvanWindowMC>& w, const char* control) { screentest::pressControl(app, *w, control); }

  // Catches `healthy` good foods, then loses the lives left on bad ones; ticks until the game ends.
  void scoreThenLose(int healthy) {
    for (int i = 0; i < healthy; ++i) catchOne(true);
    while (game().vidas() > 0 && !HasFatalFailure()) catchOne(false);
    app.tickUntil([&] { return game().gameStatus == "ended"; }, 2000, 0);
    ASSERT_EQ(game().gameStatus, "ended");
  }
  void catchOne(bool healthy) {
    app.tickUntil([&] { return game().personaje()->puedeDisparar() && flyingFood(game().alimentos(), healthy); }, 300, 0);
    auto food = flyingFood(game().alimentos(), healthy);
    ASSERT_TRUE(food);
    for (const auto& f : game().alimentos())
      if (f != food) f->correcto = false;  // no healthy food leaves meanwhile
    const rt::Point target{512, (AlimentoAlimentacionMC::TOP_MARGIN + AlimentoAlimentacionMC::BOTTOM_MARGIN) / 2};
    feeding::placeForArrival(food, target);
    feeding::pressAt(app, target);
    app.h.tick(kArrival);
  }
  // The end-of-game window of a game that scored `healthy` catches; retries from it.
  Params finishAndRetry(int healthy) {
    scoreThenLose(healthy);
    auto fin = waitForWindow("finJuego");
    if (!fin) return nullptr;
    const Params shown = fin->windowParams;
    auto* before = app.section();
    press(fin, "btnReintentar_mc");
    app.tickUntil([&] { return app.section() != before && app.sectionAs<SectionJuegoAlimentacionMC>() &&
                               game().gameStatus == "playing" && !Globals::onProgress(); });
    return shown;
  }

  shelltest::App app;
};

TEST_F(FeedingFlow, TheEndTextsPraiseOnlyANewBestAndEveryThirdGameEarnsTheOfferMadeOnce) {
  const std::string praise = "Muy bien, cada vez jugás mejor. ¡Seguí\u00A0así!";
  const std::string encouragement = "Vas por buen camino, volvé a intentarlo para mejorar tu alimentación.";
  struct Game {
    int healthy;
    const char* texto;
    double bestScore;
  };
  // A first game with 0 points, a new best of 10, then a game that only equals it.
  const Game games[] = {{0, encouragement.c_str(), 0}, {1, praise.c_str(), 10}, {1, encouragement.c_str(), 10}};
  for (const auto& g : games) {
    const Params shown = finishAndRetry(g.healthy);
    ASSERT_FALSE(shown.is_null());
    EXPECT_EQ(shown["texto"], g.texto) << g.healthy;
    EXPECT_EQ(shown["titulo"], "ZUMBELO");
    EXPECT_EQ(shown["puntos"], 10.0 * g.healthy);
    EXPECT_EQ(shown["bestScore"], g.bestScore);
    EXPECT_FALSE(shown.contains("puntosType")) << "the fruits icon";
  }
  ASSERT_EQ(AppData::getTotGames(AppData::GAME_SAPO), 3);
  ASSERT_EQ(AppData::getVidasExtra(AppData::GAME_SAPO), 1);
  EXPECT_TRUE(app.section()->headerConfig->showBestScore);
  EXPECT_EQ(app.section()->headerConfig->bestScore, 10);

  // The fourth game: the offer, taken, continues the same game with one life and its points.
  scoreThenLose(2);
  auto offer = waitForWindow("vidaExtra");
  ASSERT_TRUE(offer);
  EXPECT_EQ(offer->windowParams["vidas"], 1);
  EXPECT_EQ(AppData::getTotGames(AppData::GAME_SAPO), 3) << "nothing recorded before the offer is answered";
  const double speed = game().currentSpeed();
  const unsigned racha = game().racha();
  press(offer, "btnSeguirJugando_mc");
  app.tickUntil([&] { return game().gameStatus == "playing" && !Globals::onProgress(); }, 300, 0);
  EXPECT_EQ(game().gameStatus, "playing");
  EXPECT_EQ(game().vidas(), 1u);
  EXPECT_EQ(game().puntos(), 20);
  EXPECT_EQ(game().currentSpeed(), speed);
  EXPECT_EQ(game().racha(), racha);
  EXPECT_EQ(game().personaje()->status, "reposo");
  EXPECT_EQ(AppData::getVidasExtra(AppData::GAME_SAPO), 0);
  EXPECT_EQ(app.section()->headerConfig->vidas, 1u);

  // Losing again: no second offer, straight to the end-of-game window, then the trivia.
  scoreThenLose(0);
  auto fin = waitForWindow("finJuego");
  ASSERT_TRUE(fin);
  EXPECT_FALSE(window("vidaExtra"));
  EXPECT_EQ(fin->windowParams["puntos"], 20);
  EXPECT_EQ(AppData::getTotGames(AppData::GAME_SAPO), 4);
  press(fin, "btnContinuar_mc");
  ASSERT_TRUE(app.tickUntil([&] { return app.section() && app.section()->sectionParams.contains("game") && !Globals::onProgress(); }));
  EXPECT_EQ(app.section()->sectionParams, (Params{{"game", "sapo"}, {"prevSec", "macro1"}}));
}

TEST_F(FeedingFlow, AnOfferLeftToRunOutLeadsToTheEndOfGameWindow) {
  for (int i = 0; i < 3; ++i) ASSERT_FALSE(finishAndRetry(0).is_null());
  scoreThenLose(0);
  ASSERT_TRUE(waitForWindow("vidaExtra"));
  auto fin = waitForWindow("finJuego");
  ASSERT_TRUE(fin) << "the offer's own clock closes it";
  EXPECT_EQ(AppData::getVidasExtra(AppData::GAME_SAPO), 1) << "an extra life not taken is kept";
}

TEST_F(FeedingFlow, LeavingFromTheSettingsRecordsNothingAndPausingFreezesTheGame) {
  auto& header = *app.section()->headerConfig;
  // Losing the foreground while playing pauses behind the pause window; a press closes it.
  app.h.stage().setActive(false);
  auto pause = waitForWindow("pause");
  ASSERT_TRUE(pause);
  EXPECT_EQ(game().gameStatus, "paused");
  const unsigned frs = game().frsCount();
  app.h.tick(30);
  EXPECT_EQ(game().frsCount(), frs);
  app.h.stage().setActive(false);  // a second loss while the window is up does nothing
  app.h.stage().setActive(true);
  EXPECT_EQ(app.main->windowsHolder_mc->numChildren(), 1u);
  screentest::tapOn(app, *pause);
  app.tickUntil([&] { return game().gameStatus == "playing" && !window("pause") && !Globals::onProgress(); }, 300, 0);
  EXPECT_EQ(game().gameStatus, "playing");

  // The settings: "instrucciones" shows the pages again and resumes; "salir" leaves unrecorded.
  ASSERT_TRUE(header.functionConfig);
  header.functionConfig();
  auto config = waitForWindow("config");
  ASSERT_TRUE(config);
  EXPECT_EQ(game().gameStatus, "paused");
  press(config, "btnInstrucciones_mc");
  auto pages = waitForWindow("instrucciones");
  ASSERT_TRUE(pages);
  EXPECT_EQ(pages->windowParams["images"].size(), 5u);
  EXPECT_EQ(game().gameStatus, "paused");
  pages->close();
  app.tickUntil([&] { return game().gameStatus == "playing" && !Globals::onProgress(); }, 300, 0);
  EXPECT_EQ(game().gameStatus, "playing");

  header.functionConfig();
  config = waitForWindow("config");
  ASSERT_TRUE(config);
  press(config, "btnSalir_mc");
  ASSERT_TRUE(app.reach<SectionMacro1MC>());
  EXPECT_EQ(AppData::getTotGames(AppData::GAME_SAPO), 0);
  EXPECT_EQ(AppData::getBestScore(AppData::GAME_SAPO), 0);
}

TEST_F(FeedingFlow, NeitherTheButtonsNorTheForegroundPauseAGameThatIsEnding) {
  while (game().vidas() > 0) catchOne(false);
  ASSERT_EQ(game().gameStatus, "ending");
  auto& header = *app.section()->headerConfig;
  app.h.stage().setActive(false);
  app.h.stage().setActive(true);
  if (header.functionPause) header.functionPause();
  if (header.functionConfig) header.functionConfig();
  app.h.tick(2);
  EXPECT_EQ(app.main->windowsHolder_mc->numChildren(), 0u);
  EXPECT_NE(game().gameStatus, "paused");
}

}  // namespace
