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
TEST(FeedingScreen, TheFieldFollowsTheVisibleEdgesOnEveryShape) {
  struct Shape {
    int width, height;
  };
  for (const Shape shape : {Shape{1024, 768}, Shape{960, 540}, Shape{1170, 540}, Shape{768, 1024}}) {
    App app(shape.width, shape.height);
    ASSERT_TRUE(feeding::reachTopic(app));
    AppData::SAPO_INSTRUCCIONES = true;
    ASSERT_TRUE(feeding::openGame(app, 1));
    auto& game = feeding::gameOf(app);
    const double L = Globals::leftEdge(), R = Globals::rightEdge(), top = Globals::topEdge(), bottom = Globals::bottomEdge();
    const std::string at = std::to_string(shape.width) + "x" + std::to_string(shape.height);
    EXPECT_DOUBLE_EQ(game.personaje()->x(), 512 - 169) << at;
    EXPECT_DOUBLE_EQ(game.personaje()->y(), bottom - 300) << at;
    EXPECT_DOUBLE_EQ(JuegoAlimentacionMC::posLenguaSapo.x, 512) << at;
    EXPECT_DOUBLE_EQ(JuegoAlimentacionMC::posLenguaSapo.y, bottom - 300 + 147) << at;
    const auto& area = *game.lenguaArea();
    EXPECT_DOUBLE_EQ(area.y(), top + 65) << at;
    EXPECT_NEAR(area.height(), bottom - 200 - (top + 65), 1e-9) << at;
    EXPECT_DOUBLE_EQ(AlimentoAlimentacionMC::TOP_MARGIN, top + 65 + 50) << at;
    EXPECT_DOUBLE_EQ(AlimentoAlimentacionMC::BOTTOM_MARGIN, bottom - 250) << at;
    EXPECT_DOUBLE_EQ(AlimentoAlimentacionMC::LEFT_MARGIN, L - 50) << at;
    EXPECT_DOUBLE_EQ(AlimentoAlimentacionMC::RIGHT_MARGIN, R + 50) << at;
    EXPECT_DOUBLE_EQ(game.bonus()->x(), L + 28) << at;
    EXPECT_DOUBLE_EQ(game.bonus()->y(), bottom - 150) << at;
    EXPECT_DOUBLE_EQ(game.timer()->x(), R - 163) << at;
    EXPECT_DOUBLE_EQ(game.timer()->y(), top + 100) << at;
    const auto* fondo = app.section()->getChildByName("fondo_mc").get();
    ASSERT_TRUE(fondo);
    EXPECT_DOUBLE_EQ(fondo->y(), bottom - 768) << at;
    // The tap area spans the visible width, and the bonus bar is a main-action button.
    const rt::Rect a = area.getBounds(game.parent());
    EXPECT_LE(a.x, L) << at;
    EXPECT_GE(a.right(), R) << at;
    EXPECT_GE(game.bonus()->getBounds(game.parent()).height, 100) << at;
  }
}

}  // namespace
