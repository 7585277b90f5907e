// The runner at the desktop, wide and phone shapes, through the real screen with the built
// packages: the gauges inside the visible band, off the header's controls, and never over the
// puma for a whole planned game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RunPlanner.h"
#include "RunnerScreenFixture.h"
#include "data/AppData.h"
#include "home/header/HeaderBestScoreMC.h"
#include "home/header/HeaderPuntosMC.h"

namespace {
using runnertest::closeInstructions;
using runnertest::pressScene;
using runnertest::reachRunner;

struct Shape {
  int width, height;
};

bool overlap(const rt::Rect& a, const rt::Rect& b) {
  return std::min(a.right(), b.right()) > std::max(a.x, b.x) && std::min(a.bottom(), b.bottom()) > std::max(a.y, b.y);
}

// What a gauge shows on the display: its masked water never reaches past the rest of it.
rt::Rect shownBounds(const rt::Container& gauge) {
  rt::Rect r;
  for (const auto& child : gauge.children())
    if (child->visible() && !child->isUsedAsMask() && !child->mask()) r = r.united(child->getBounds(nullptr));
  return r;
}

class RunnerShapes : public ::testing::TestWithParam<Shape> {};

TEST_P(RunnerShapes, TheGaugesStayInTheBandOffTheHeaderAndNeverOverThePuma) {
  shelltest::App app(GetParam().width, GetParam().height);
  // With a best score the header shows one more pill.
  auto* screen = reachRunner(app, [] { AppData::addGame(AppData::GAME_HIDRATACION, 395); });
  ASSERT_TRUE(screen && closeInstructions(app, *screen));
  ASSERT_TRUE(screentest::waitForCoverGone(app));
  auto& game = *screen->juego();
  const rt::Rect band{0, 0, static_cast<double>(GetParam().width), static_cast<double>(GetParam().height)};
  const auto& header = *app.main->header;
  ASSERT_TRUE(header.bestScore() && header.bestScore()->visible());
  std::vector<rt::Rect> controls = {header.puntos()->getBounds(nullptr), header.bestScore()->getBounds(nullptr)};
  for (const char* name : {"btnPause_mc", "btnConfig_mc"}) controls.push_back(header.button(name)->getBounds(nullptr));
  const rt::Rect gauges[] = {shownBounds(*game.energia()), shownBounds(*game.timer())};
  for (const rt::Rect& g : gauges) {
    ASSERT_FALSE(g.isEmpty());
    EXPECT_TRUE(g.x >= band.x && g.right() <= band.right() && g.y >= band.y && g.bottom() <= band.bottom())
        << "outside the visible band: " << g.x << "," << g.y << " " << g.width << "x" << g.height;
    for (const rt::Rect& c : controls) EXPECT_FALSE(overlap(g, c)) << "over a header control at " << c.x << "," << c.y;
  }
  EXPECT_FALSE(overlap(gauges[0], gauges[1]));

  const auto plan = runnertest::RunPlanner().plan();
  ASSERT_TRUE(plan);
  testsupport::WithoutDrawing fast(app.h);
  int hidden = 0, firstHidden = -1;
  ASSERT_TRUE(runnertest::playPlanned(app, game, *plan, 1000, [&] {
    const rt::Rect puma = game.personaje()->getBounds(nullptr);
    for (const rt::Rect& g : gauges) {
      if (!overlap(puma, g)) continue;
      if (firstHidden < 0) firstHidden = static_cast<int>(game.timer()->currentCount());
      ++hidden;
    }
  }));
  EXPECT_TRUE(game.won());
  EXPECT_EQ(hidden, 0) << "the puma behind a gauge on " << hidden << " frames, first on frame " << firstHidden;
}

INSTANTIATE_TEST_SUITE_P(Shapes, RunnerShapes,
                         ::testing::Values(Shape{1024, 768}, Shape{1920, 1080}, Shape{2340, 1080}),
                         [](const auto& testInfo) {
                           return std::to_string(testInfo.param.width) + "x" + std::to_string(testInfo.param.height);
                         });
}  // namespace
