#include <gtest/gtest.h>

#include <string>

#include "../screens/ScreenFixture.h"
#include "FeedingFixture.h"
#include "kit/windows/WindowMC.h"
#include "runtime/Storage.h"
#include "support/DebugLines.h"

namespace {

using shelltest::App;

// The first game ever: the topic screen's button opens it behind the curtain, the instructions
// show once with their flag already saved, and the game starts only when they close.
TEST(FeedingScreen, TheTopicButtonOpensTheGameWhichShowsTheInstructionsOnlyTheFirstTime) {
  testsupport::DebugLines debug;
  App app;
  ASSERT_TRUE(feeding::reachTopic(app));
  ASSERT_FALSE(AppData::SAPO_INSTRUCCIONES);
  auto button = app.section()->find<MobileButtonMC>("content_mc/btnJuego_mc");
  ASSERT_TRUE(button);
  app.h.tick(10);
  screentest::tapOn(app, *button);
  ASSERT_TRUE(app.tickUntil([&] { return app.main->windowsHolder_mc->numChildren() > 0 && !Globals::onProgress(); }));
  auto* screen = app.sectionAs<SectionJuegoAlimentacionMC>();
  ASSERT_TRUE(screen);
  auto& game = *screen->juego();
  EXPECT_EQ(game.gameStatus, "initialized") << "nothing moves under the instructions";
  EXPECT_TRUE(AppData::SAPO_INSTRUCCIONES);
  const auto saved = rt::Storage::privateFolder("AventuraSaludable", "aventura").read(AppData::fileName, 1 << 20);
  ASSERT_TRUE(saved.ok());
  EXPECT_NE(saved.bytes.find("\"sapoInstrucciones\":\"1\""), std::string::npos) << saved.bytes;

  const auto& header = *screen->headerConfig;
  EXPECT_TRUE(header.showConfig && header.showPause && header.showPuntos && header.showVidas);
  EXPECT_FALSE(header.showBestScore) << "no best score yet";
  EXPECT_EQ(header.vidas, 3u);
  EXPECT_EQ(header.puntos, 0);
  EXPECT_EQ(SoundManager::currentLoop()->soundId(), "loop_arcade1.mp3");
  EXPECT_EQ(debug.count("track event SectionJuegoAlimentacion/init"), 1u);

  auto window = std::dynamic_pointer_cast<WindowMC>(app.main->windowsHolder_mc->getChildAt(0));
  ASSERT_TRUE(window);
  EXPECT_EQ(window->windowName, "instrucciones");
  EXPECT_EQ(window->windowParams["assetsSwf"], "macro1_assets");
  EXPECT_EQ(window->windowParams["images"].size(), 5u);
  window->close();
  ASSERT_TRUE(app.tickUntil([&] { return game.gameStatus == "playing" && !Globals::onProgress(); }));
  EXPECT_TRUE(header.functionPause && header.functionConfig);

  // A second game goes straight to play.
  ASSERT_TRUE(feeding::openGame(app, 3));
  EXPECT_EQ(feeding::gameOf(app).gameStatus, "playing");
  EXPECT_EQ(app.main->windowsHolder_mc->numChildren(), 0u);
}

// The game lays itself out from the visible edges: the frog at the bottom centre, the field under
// the header, the bonus bar in the lower-left corner and the shot clock in the upper-right one.
// Where the display is wider than the design, the game shrinks so that the foods keep a band of
// fair height clear of the frog's head, and the shot clock moves down beside the frog.
class FeedingShapes : public ::testing::TestWithParam<std::pair<int, int>> {};

// What a clip's frames cover, placed at `at` in the game's units.
rt::Rect reachAt(const char* clip, rt::Point at) {
  auto c = AssetManager::getMovieClip(clip, AssetManager::MACRO1_ASSETS);
  rt::Rect r = GameBaseMC::reachOf(*c);
  return {r.x + at.x, r.y + at.y, r.width, r.height};
}

bool inside(const rt::Rect& inner, const rt::Rect& outer) {
  constexpr double e = 1e-9;
  return inner.x >= outer.x - e && inner.right() <= outer.right() + e && inner.y >= outer.y - e &&
         inner.bottom() <= outer.bottom() + e;
}
bool apart(const rt::Rect& a, const rt::Rect& b) {
  return a.right() <= b.x || b.right() <= a.x || a.bottom() <= b.y || b.bottom() <= a.y;
}

TEST_P(FeedingShapes, TheFieldKeepsAFairBandAndThe4To3PlacesWhereTheDesignHeightShows) {
  const auto [width, height] = GetParam();
  App app(width, height);
  ASSERT_TRUE(feeding::reachTopic(app));
  AppData::SAPO_INSTRUCCIONES = true;
  ASSERT_TRUE(feeding::openGame(app, 1));
  auto& game = feeding::gameOf(app);
  const CampoAlimentacion& campo = game.campo();
  const bool wide = Globals::APP_HEIGHT < Globals::DEFAULT_HEIGHT;
  const double foodTop = AlimentoAlimentacionMC::TOP_MARGIN, foodBottom = AlimentoAlimentacionMC::BOTTOM_MARGIN;
  const double half = AlimentoAlimentacionMC::ANCHO_ALIMENTO / 2;

  // The visible region in the game's units, and the header's bottom.
  const rt::Point topLeft = game.globalToLocal(app.section()->localToGlobal({Globals::leftEdge(), Globals::topEdge()}));
  const rt::Point bottomRight =
      game.globalToLocal(app.section()->localToGlobal({Globals::rightEdge(), Globals::bottomEdge()}));
  const rt::Rect view{topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
  const double headerBottom =
      game.globalToLocal(app.section()->localToGlobal({0, Globals::topEdge() + Globals::HEADER_HEIGHT})).y;
  EXPECT_EQ(campo.wide, wide);

  if (!wide) {
    // The design's own places, from the visible edges.
    const double L = Globals::leftEdge(), R = Globals::rightEdge(), top = Globals::topEdge(),
                 bottom = Globals::bottomEdge();
    EXPECT_EQ(game.scaleX(), 1);
    EXPECT_EQ(game.x(), 0);
    EXPECT_EQ(game.y(), 0);
    EXPECT_DOUBLE_EQ(game.personaje()->x(), 512 - 169);
    EXPECT_DOUBLE_EQ(game.personaje()->y(), bottom - 300);
    EXPECT_DOUBLE_EQ(JuegoAlimentacionMC::posLenguaSapo.x, 512);
    EXPECT_DOUBLE_EQ(JuegoAlimentacionMC::posLenguaSapo.y, bottom - 300 + 147);
    EXPECT_DOUBLE_EQ(game.lenguaArea()->y(), top + 65);
    EXPECT_NEAR(game.lenguaArea()->height(), bottom - 200 - (top + 65), 1e-9);
    EXPECT_DOUBLE_EQ(foodTop, top + 65 + 50);
    EXPECT_DOUBLE_EQ(foodBottom, bottom - 250);
    EXPECT_DOUBLE_EQ(AlimentoAlimentacionMC::LEFT_MARGIN, L - 50);
    EXPECT_DOUBLE_EQ(AlimentoAlimentacionMC::RIGHT_MARGIN, R + 50);
    EXPECT_DOUBLE_EQ(game.bonus()->x(), L + 28);
    EXPECT_DOUBLE_EQ(game.bonus()->y(), bottom - 150);
    EXPECT_DOUBLE_EQ(game.timer()->x(), R - 163);
    EXPECT_DOUBLE_EQ(game.timer()->y(), top + 100);
  } else {
    // The foods' band starts under the header and ends a food above the frog's head; the shot
    // clock stands below it and the three pieces at the bottom stay apart and on the screen.
    EXPECT_NEAR(foodTop - half, headerBottom, 1e-9);
    const rt::Point frogAt{game.personaje()->x(), game.personaje()->y()};
    const char* playing[] = {"juego1_sapo_reposo_mc", "juego1_sapo_inactivo_mc", "juego1_sapo_izq2_mc",
                             "juego1_sapo_izq1_mc",   "juego1_sapo_up_mc",       "juego1_sapo_der1_mc",
                             "juego1_sapo_der2_mc",   "juego1_sapo_negativo_mc"};
    rt::Rect frog;
    for (const char* clip : playing) frog = frog.united(reachAt(clip, frogAt));
    const rt::Rect timer = reachAt("juego1_timer_mc", {game.timer()->x(), game.timer()->y()});
    // The bar's frame and marks: its fill runs under a mask.
    rt::Rect bonus;
    for (const auto& part : game.bonus()->children())
      if (part->name() != "barraHolder_mc" && part->visible()) bonus = bonus.united(part->getBounds(&game));
    EXPECT_GE(frog.y, foodBottom + half - 1e-9) << "the frog's head is clear of the foods";
    EXPECT_GE(timer.y, foodBottom + half) << "so is the shot clock, opening included";
    EXPECT_GE(bonus.y, foodBottom + half);
    // The frog sits on the visible bottom: only its feet may reach past it.
    EXPECT_TRUE(inside({frog.x, frog.y, frog.width, view.bottom() - frog.y}, view));
    EXPECT_TRUE(inside(timer, view));
    EXPECT_TRUE(inside(bonus, view));
    EXPECT_TRUE(apart(frog, timer));
    EXPECT_TRUE(apart(frog, bonus));
    EXPECT_DOUBLE_EQ(JuegoAlimentacionMC::posLenguaSapo.x, 512) << "the frog stays centred";
  }
  // On every shape: a band of at least 250 of the game's units (two and a half foods), the tap area
  // across the visible width over the whole band, the bonus bar a main-action button.
  EXPECT_GE(foodBottom - foodTop, 250 - 1e-9);
  const rt::Rect area = game.lenguaArea()->getBounds(&game);
  EXPECT_LE(area.x, view.x + 1e-9);
  EXPECT_GE(area.right(), view.right() - 1e-9);
  EXPECT_LE(area.y, foodTop - half + 1e-9);
  EXPECT_GE(area.bottom(), foodBottom + half - 1e-9);
  EXPECT_NEAR(AlimentoAlimentacionMC::LEFT_MARGIN, view.x - half, 1e-9);
  EXPECT_NEAR(AlimentoAlimentacionMC::RIGHT_MARGIN, view.right() + half, 1e-9);
  EXPECT_GE(game.bonus()->getBounds(game.parent()).height, 100);
  // The background's bottom edge on the visible bottom.
  const auto* fondo = app.section()->getChildByName("fondo_mc").get();
  ASSERT_TRUE(fondo);
  EXPECT_DOUBLE_EQ(fondo->y(), Globals::bottomEdge() - 768);
}

// Wide phones, a full-HD screen, a 5:4 classroom monitor, the design's own shape, a portrait tablet.
INSTANTIATE_TEST_SUITE_P(Shapes, FeedingShapes,
                         ::testing::Values(std::pair{2340, 1080}, std::pair{1920, 1080}, std::pair{1280, 1024},
                                           std::pair{1024, 768}, std::pair{768, 1024}),
                         [](const auto& shape) {
                           return std::to_string(shape.param.first) + "x" + std::to_string(shape.param.second);
                         });

}  // namespace
