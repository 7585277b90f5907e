#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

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

// The game ticks 30 times a second: every number lasts a second, and 0 shows when the time is up.
TEST_F(Gauges, TheTimerShowsTheSecondsLeftFrameByFrame) {
  EXPECT_EQ(shown(), "30\u00B4");
  struct Case {
    unsigned frame;
    const char* text;
  };
  const Case cases[] = {{1, "30´"},  {29, "30´"}, {30, "29´"}, {31, "29´"}, {59, "29´"}, {60, "28´"},
                        {450, "15´"}, {870, "1´"}, {899, "1´"},  {900, "0´"},  {1500, "0´"}};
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

// The screen scales the game down to fit a short band and starts it at the visible left edge; on
// every shape, and again after a change of shape, the gauges keep one size on the display and one
// place from its top-right corner: in the header's row when it is whole, under it when a display
// narrower than 4:3 cuts it short.
TEST_F(Gauges, OnEveryShapeTheGaugesKeepOneSizeAndOnePlaceFromTheTopRightCorner) {
  struct Case {
    double width, height;
    bool headerWhole;
  };
  const Case cases[] = {{1024, 768, true}, {1024, 576, true}, {1024, 472.6, true}, {960, 768, false},
                        {576, 768, false}, {1024, 472.6, true}, {768, 768, false}};
  struct Placed {
    double scale, fromRight, fromTop;
  };
  std::map<bool, std::vector<Placed>> first;
  for (const auto& c : cases) {
    Globals::APP_WIDTH = c.width;
    Globals::APP_HEIGHT = c.height;
    const double scale = std::min(1.0, (c.height - 65) / (768 - 65));
    game->setScale(scale);
    game->setPosition(Globals::leftEdge(), Globals::bottomEdge() - 768 * scale);
    game->placeEdges();
    std::vector<Placed> placed;
    for (const auto& gauge : {std::static_pointer_cast<rt::DisplayObject>(game->energia()),
                              std::static_pointer_cast<rt::DisplayObject>(game->timer())}) {
      EXPECT_EQ(gauge->scaleX(), gauge->scaleY());
      placed.push_back({gauge->scaleX() * scale, Globals::rightEdge() - (game->x() + gauge->x() * scale),
                        game->y() + gauge->y() * scale - Globals::topEdge()});
    }
    EXPECT_DOUBLE_EQ(placed[0].scale, c.headerWhole ? 0.84 : 1) << c.width << "x" << c.height;
    const auto known = first.emplace(c.headerWhole, placed).first;
    for (std::size_t i = 0; i < placed.size(); ++i) {
      EXPECT_NEAR(placed[i].scale, known->second[i].scale, 1e-9) << c.width << "x" << c.height;
      EXPECT_NEAR(placed[i].fromRight, known->second[i].fromRight, 1e-9) << c.width << "x" << c.height;
      EXPECT_NEAR(placed[i].fromTop, known->second[i].fromTop, 1e-9) << c.width << "x" << c.height;
    }
  }
}
}  // namespace
