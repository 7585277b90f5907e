#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RunnerFixture.h"
#include "events/GameEvent.h"
#include "runtime/KeyEvent.h"
#include "runtime/Shape.h"

namespace {
using runnertest::RunnerTest;
using Puma = PersonajeHidratacionMC;

class RunnerEnd : public RunnerTest {
 protected:
  int endedEvents = 0;
  void listen() {
    game->addEventListener(GameEvent::ON_GAME_ENDED, [this](rt::Event&) { ++endedEvents; });
  }
};

// Without a press the puma runs off the first grass platform and into the water.
TEST_F(RunnerEnd, RunningOffThePlatformSplashesStopsTheWorldAndLoses) {
  startGame();
  listen();
  int offFrame = 0;
  for (int frame = 1; frame <= 200 && offFrame == 0; ++frame) {
    frames(1);
    if (frame > 4 && !puma().onGround) offFrame = frame;
  }
  ASSERT_GT(offFrame, 0);
  EXPECT_EQ(puma().status, Puma::STATUS_DOWN);
  // The frame it left the platform is the first of the fall.
  std::vector<double> scroll{game->escenarioX()};
  for (int fall = 2; fall <= 17; ++fall) {
    frames(1);
    scroll.push_back(game->escenarioX());
    EXPECT_EQ(game->splashShown(), fall >= 4) << "fall frame " << fall;
    EXPECT_EQ(game->gameStatus == GameBaseMC::STATUS_ENDING, fall == 17) << "fall frame " << fall;
  }
  EXPECT_NEAR(puma().y(), 939.8, 1e-9);
  EXPECT_DOUBLE_EQ(scroll[3] - scroll[2], 13);  // the 4th frame still scrolls
  EXPECT_DOUBLE_EQ(scroll[15], scroll[4]);      // stopped from the 5th on
  EXPECT_EQ(played("snd_agua.mp3"), 1);
  // The splash shows right under the puma at the water surface.
  auto gotas = std::dynamic_pointer_cast<ElementoAnimacionMC>(game->currentElements().back());
  ASSERT_TRUE(gotas);
  EXPECT_DOUBLE_EQ(gotas->x(), scroll[3] + 232);
  EXPECT_DOUBLE_EQ(gotas->y(), runnertest::AGUA_BOTTOM_Y);
  // The ending waits for the splash: made on fall frame 4, it shows its 20 frames on fall frames 5
  // to 24 and reports its end on the 25th, when the game ends; it stays on its last frame.
  for (int fall = 18; fall <= 24; ++fall) {
    frames(1);
    EXPECT_EQ(endedEvents, 0) << "fall frame " << fall;
    EXPECT_EQ(gotas->clip()->currentFrame(), fall - 4) << "fall frame " << fall;
  }
  frames(1);
  EXPECT_TRUE(gotas->ended);
  EXPECT_TRUE(game->animaciones().empty());
  EXPECT_EQ(gotas->clip()->currentFrame(), 20);
  EXPECT_EQ(game->gameStatus, GameBaseMC::STATUS_ENDED);
  EXPECT_EQ(endedEvents, 1);
  EXPECT_EQ(played("snd_perdi.mp3"), 1);
  EXPECT_EQ(played("snd_gane.mp3"), 0);
  const double y = puma().y();
  frames(10);
  EXPECT_DOUBLE_EQ(puma().y(), y);
  EXPECT_EQ(endedEvents, 1);
}

TEST_F(RunnerEnd, TimeUpOnTheGroundWinsAtOnceAndEndsWhenTheWinningClipIsOver) {
  startGame();
  listen();
  landFirst();
  game->timer()->setCurrentCount(899 - 4 + 4);  // the next frame is the 900th
  const double scroll = game->escenarioX();
  frames(1);
  EXPECT_TRUE(game->won());
  EXPECT_EQ(game->gameStatus, GameBaseMC::STATUS_ENDING);
  EXPECT_EQ(puma().status, Puma::STATUS_GANASTE);
  EXPECT_DOUBLE_EQ(game->escenarioX(), scroll);  // nothing moves on the winning frame
  EXPECT_EQ(played("snd_gane.mp3"), 1);
  press();  // presses in the ending do nothing
  EXPECT_TRUE(puma().onGround);
  // A 20-frame clip reaches its 19th frame on the 18th frame of the ending and is over on the next.
  frames(18);
  EXPECT_TRUE(puma().gano);
  EXPECT_EQ(endedEvents, 0);
  frames(1);
  EXPECT_FALSE(puma().gano);
  EXPECT_EQ(endedEvents, 1);
  EXPECT_EQ(played("snd_perdi.mp3"), 0);
  EXPECT_EQ(puma().clip()->currentFrame(), 19);
  EXPECT_DOUBLE_EQ(game->escenarioX(), scroll);
}

TEST_F(RunnerEnd, TimeUpInTheAirKeepsPlayingAndWinsTheFrameAfterLanding) {
  startGame();
  listen();
  landFirst();
  game->timer()->setCurrentCount(890);
  press();
  int landed = 0;
  for (int frame = 1; frame <= 40 && landed == 0; ++frame) {
    frames(1);
    EXPECT_FALSE(game->won()) << "frame " << frame;
    if (puma().onGround) landed = frame;
  }
  EXPECT_EQ(landed, 31);
  EXPECT_DOUBLE_EQ(game->timer()->restante(), 0);
  EXPECT_EQ(game->gameStatus, GameBaseMC::STATUS_PLAYING);
  frames(1);
  EXPECT_TRUE(game->won());
  EXPECT_EQ(game->gameStatus, GameBaseMC::STATUS_ENDING);
}

TEST_F(RunnerEnd, PausingDuringTheEndingFreezesItAndResumingFinishesIt) {
  startGame();
  listen();
  landFirst();
  game->timer()->setCurrentCount(899);
  frames(1);
  ASSERT_EQ(game->gameStatus, GameBaseMC::STATUS_ENDING);
  frames(5);
  game->pauseGame();
  const int frame = puma().clip()->currentFrame();
  frames(40);
  EXPECT_EQ(puma().clip()->currentFrame(), frame);
  EXPECT_EQ(endedEvents, 0);
  game->resumeGame();
  EXPECT_EQ(game->gameStatus, GameBaseMC::STATUS_ENDING);
  frames(40);
  EXPECT_EQ(endedEvents, 1);
  EXPECT_TRUE(game->won());
}

TEST_F(RunnerEnd, PausingMidGameFreezesTimerEnergyAndPress) {
  startGame();
  landFirst();
  game->pauseGame();
  const unsigned count = game->timer()->currentCount();
  const double scroll = game->escenarioX();
  press();
  frames(30);
  EXPECT_EQ(game->timer()->currentCount(), count);
  EXPECT_DOUBLE_EQ(game->escenarioX(), scroll);
  EXPECT_TRUE(puma().onGround);
  game->resumeGame();
  frames(1);
  EXPECT_EQ(game->timer()->currentCount(), count + 1);
}

class RunnerDebug : public RunnerTest {
 protected:
  void SetUp() override {
    HidratacionData::TESTING = true;
    RunnerTest::SetUp();
  }
  static std::size_t shapesIn(const rt::Container& c) {
    std::size_t n = 0;
    for (const auto& child : c.children()) n += std::dynamic_pointer_cast<rt::Shape>(child) != nullptr;
    return n;
  }
};

TEST_F(RunnerDebug, AFrameRunsOncePerSpacePressAndTheHitBoxesAreDrawn) {
  startGame();
  frames(30);
  EXPECT_EQ(game->timer()->currentCount(), 0u);
  for (int i = 0; i < 4; ++i) h.stage().keyDown(SDLK_SPACE);
  h.stage().keyDown(SDLK_a);
  EXPECT_EQ(game->timer()->currentCount(), 4u);
  EXPECT_TRUE(puma().onGround);
  EXPECT_EQ(shapesIn(puma()), 1u);
  auto cactus = std::make_shared<ElementoInteractivoMC>(Params{{"type", ElementoInteractivoMC::ELEMENT_CACTUS_CHICO}});
  EXPECT_EQ(shapesIn(*cactus), 1u);
  game->pauseGame();
  h.stage().keyDown(SDLK_SPACE);
  EXPECT_EQ(game->timer()->currentCount(), 4u);
}
}  // namespace
