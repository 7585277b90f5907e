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

// A display narrower than 4:3 keeps the whole height and cuts the header's row short.
TEST_F(Gauges, OnANarrowDisplayTheGaugesHangFromTheVisibleCornersAndComeBackWhole) {
  Globals::APP_WIDTH = 768;
  makeGame();
  EXPECT_DOUBLE_EQ(game->energia()->x(), 512 - 384 + 19);
  EXPECT_DOUBLE_EQ(game->energia()->y(), 154);
  EXPECT_DOUBLE_EQ(game->timer()->x(), 512 + 384 - 210);
  EXPECT_DOUBLE_EQ(game->timer()->y(), 142);
  EXPECT_EQ(game->energia()->currentFrame(), 1);
  Globals::APP_WIDTH = 1024;
  game->placeEdges();
  EXPECT_LT(game->energia()->scaleX(), 1);
  Globals::APP_WIDTH = 768;
  game->placeEdges();
  EXPECT_DOUBLE_EQ(game->energia()->scaleX(), 1);
  EXPECT_DOUBLE_EQ(game->timer()->scaleY(), 1);
  EXPECT_DOUBLE_EQ(game->energia()->x(), 512 - 384 + 19);
}

// The screen moves the game so that its bottom lies on the visible bottom; the gauges keep to the
// header's row, right of its pills, at one place from the visible top whatever the band.
TEST_F(Gauges, WithTheHeadersRowWholeTheGaugesKeepToItOnEveryBand) {
  double fromTop[2] = {0, 0};
  for (const double band : {768.0, 576.0, 472.6}) {
    Globals::APP_HEIGHT = band;
    const double shift = band / 2 - 384, top = 384 - band / 2;
    game->setY(shift);
    game->placeEdges();
    int i = 0;
    for (const auto& gauge : {std::static_pointer_cast<rt::DisplayObject>(game->energia()),
                              std::static_pointer_cast<rt::DisplayObject>(game->timer())}) {
      EXPECT_LT(gauge->scaleX(), 1) << band;
      EXPECT_EQ(gauge->scaleX(), gauge->scaleY()) << band;
      EXPECT_GT(gauge->x(), 512) << "the header's left end holds its own buttons";
      const double below = shift + gauge->y() - top;
      EXPECT_LT(below, 0) << "its drawn pill starts below its origin, at the top";
      if (band == 768) fromTop[i] = below;
      EXPECT_NEAR(below, fromTop[i], 1e-9) << band;
      ++i;
    }
  }
}
}  // namespace
