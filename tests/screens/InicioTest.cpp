#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ScreenFixture.h"
#include "managers/SoundManager.h"
#include "runtime/MovieClip.h"
#include "sections/SectionInicioMC.h"

namespace {

using shelltest::App;

std::shared_ptr<MobileButtonMC> startButton(App& app, const char* name) {
  return app.section()->find<MobileButtonMC>(name);
}

bool offMarkShown(App& app, const char* name) { return startButton(app, name)->apagado_mc()->visible(); }

// The two switches keep their distance from the visible lower-left corner on every display shape:
// 67 and 153 units from the left, 96 above the bottom.
TEST(Inicio, TheSwitchesSitAtTheVisibleLowerLeftCorner) {
  struct Case {
    int width, height;
    double left, bottom;  // the visible edges in design units
  };
  const std::vector<Case> cases = {
      {1024, 768, 0, 768},
      {1920, 1080, 0, 672},     // 16:9 shows design y 96..672
      {2340, 1080, 0, 620.31},  // 19.5:9 shows y 147.7..620.3
      {1024, 1024, 128, 768},   // square: the sides are cut
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    App app(c.width, c.height);
    ASSERT_TRUE(app.reach<SectionInicioMC>());
    const auto music = startButton(app, "btnMusica_mc");
    const auto sound = startButton(app, "btnSonido_mc");
    ASSERT_TRUE(music && sound);
    EXPECT_NEAR(music->x(), c.left + 67, 0.5);
    EXPECT_NEAR(sound->x(), c.left + 153, 0.5);
    EXPECT_NEAR(music->y(), c.bottom - 96, 0.5);
    EXPECT_NEAR(sound->y(), c.bottom - 96, 0.5);
  }
}

TEST(Inicio, TheSignSwingsInAndRestsOnItsFrame) {
  App app;
  ASSERT_TRUE(app.reach<SectionInicioMC>());
  auto sign = app.section()->find<rt::MovieClip>("cartel_mc");
  ASSERT_TRUE(sign);
  EXPECT_GE(sign->totalFrames(), SectionInicioMC::SIGN_REST_FRAME);
  app.h.tick(90);
  EXPECT_EQ(sign->currentFrame(), SectionInicioMC::SIGN_REST_FRAME);
  EXPECT_FALSE(sign->isPlaying());
}

// The software renderer is what machines without a GPU driver get; at full HD the sign is a large
// picture drawn rotated, partly above the screen, as it falls in and swings.
TEST(Inicio, TheSignFallsInAndRestsAtFullHdOnTheSoftwareRenderer) {
  App app(1920, 1080, {}, true);
  ASSERT_EQ(app.h.rendererName(), "software");
  ASSERT_TRUE(app.reach<SectionInicioMC>());
  auto sign = app.section()->find<rt::MovieClip>("cartel_mc");
  ASSERT_TRUE(sign);
  int turnedFrames = 0;
  for (int i = 0; i < 90 && sign->isPlaying(); ++i) {
    app.h.tick();
    auto wood = app.section()->find<rt::DisplayObject>("cartel_mc/madera_mc");
    ASSERT_TRUE(wood);
    turnedFrames += std::abs(wood->concatenatedMatrix().b) > 1e-3 && wood->getBounds(nullptr).y < 0;
  }
  EXPECT_GT(turnedFrames, 0) << "the sign turned while partly above the screen";
  EXPECT_EQ(sign->currentFrame(), SectionInicioMC::SIGN_REST_FRAME);
}

TEST(Inicio, TheSwitchesShowTheStateFromTheFirstFrameAndToggleIt) {
  App app;
  SoundManager::setMusica(false);  // switched off before the screen is set up
  ASSERT_TRUE(app.reach<SectionInicioMC>());
  EXPECT_TRUE(offMarkShown(app, "btnMusica_mc"));
  EXPECT_FALSE(offMarkShown(app, "btnSonido_mc"));

  screentest::tapOn(app, *startButton(app, "btnMusica_mc"));
  screentest::tapOn(app, *startButton(app, "btnSonido_mc"));
  EXPECT_TRUE(SoundManager::musica());
  EXPECT_FALSE(SoundManager::sonido());
  EXPECT_FALSE(offMarkShown(app, "btnMusica_mc"));
  EXPECT_TRUE(offMarkShown(app, "btnSonido_mc"));
}

}  // namespace
