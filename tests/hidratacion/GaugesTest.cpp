#include <gtest/gtest.h>

#include <string>

#include "RunnerFixture.h"
#include "runtime/TextField.h"

namespace {
using runnertest::RunnerTest;

class Gauges : public RunnerTest {
 protected:
  std::shared_ptr<TimerHidratacionMC> timer;
  std::shared_ptr<EnergiaHidratacionMC> energia;
  void SetUp() override {
    RunnerTest::SetUp();
    makeGame();
    timer = game->timer();
    energia = game->energia();
  }
  std::string shown() const { return timer->child<rt::TextField>("tiempo_txt")->text(); }
};

TEST_F(Gauges, TheTimerShowsWholeSecondsLeftFrameByFrame) {
  EXPECT_EQ(shown(), "60\u00B4");
  struct Case {
    unsigned frame;
    const char* text;
  };
  const Case cases[] = {{1, "59´"},  {15, "59´"},  {16, "58´"}, {30, "58´"}, {31, "57´"}, {450, "30´"},
                        {885, "1´"}, {886, "0´"},  {899, "0´"}, {900, "0´"}, {1500, "0´"}};
  unsigned at = 0;
  for (const auto& c : cases) {
    while (at < c.frame) {
      timer->nextFrame();
      ++at;
    }
    EXPECT_EQ(shown(), c.text) << "frame " << c.frame;
    EXPECT_EQ(timer->restante() > 0, c.frame < 900) << "frame " << c.frame;
  }
  EXPECT_DOUBLE_EQ(timer->restante(), 0);
}

TEST_F(Gauges, EnergyPicksTheGaugeFrameAndTheBonus) {
  struct Step {
    double change;
    double energia;
    int frame;
    double bonus;
  };
  // From empty by drinking, then cacti, thirst and a full gauge.
  const Step steps[] = {
      {4.99, 4.99, 25, 0},  // below a quarter, never reached one: no bonus
      {0.01, 5, 26, 1},     {1, 6, 31, 1},
      {-2, 4, 21, 1},       // a small cactus back below a quarter keeps the bonus
      {6, 10, 51, 2},       {5, 15, 76, 3},   {4.99, 19.99, 100, 3},
      {0.01, 20, 101, 4},   {1, 20, 101, 4},  // clamped, still full
      {-4, 16, 81, 3},
  };
  for (const auto& s : steps) {
    energia->setEnergia(energia->energia() + s.change);
    EXPECT_NEAR(energia->energia(), s.energia, 1e-9) << "energy " << s.energia;
    EXPECT_EQ(energia->currentFrame(), s.frame) << "energy " << s.energia;
    EXPECT_DOUBLE_EQ(energia->puntosEnergia(), s.bonus) << "energy " << s.energia;
  }
}

TEST_F(Gauges, ABigCactusNeverTakesTheEnergyBelowZero) {
  energia->setEnergia(3);
  energia->setEnergia(energia->energia() - 4);
  EXPECT_DOUBLE_EQ(energia->energia(), 0);
  EXPECT_EQ(energia->currentFrame(), 1);
  EXPECT_DOUBLE_EQ(energia->puntosEnergia(), 0);
}

TEST_F(Gauges, TheGaugesHangFromTheVisibleCorners) {
  Globals::APP_WIDTH = 900;
  Globals::APP_HEIGHT = 600;
  makeGame();
  EXPECT_DOUBLE_EQ(game->energia()->x(), 512 - 450 + 19);
  EXPECT_DOUBLE_EQ(game->energia()->y(), 384 - 300 + 154);
  EXPECT_DOUBLE_EQ(game->timer()->x(), 512 + 450 - 210);
  EXPECT_DOUBLE_EQ(game->timer()->y(), 384 - 300 + 142);
  EXPECT_EQ(game->energia()->currentFrame(), 1);
  Globals::APP_WIDTH = 1024;
  Globals::APP_HEIGHT = 768;
  game->placeEdges();
  EXPECT_DOUBLE_EQ(game->energia()->x(), 19);
  EXPECT_DOUBLE_EQ(game->timer()->y(), 142);
}
}  // namespace
