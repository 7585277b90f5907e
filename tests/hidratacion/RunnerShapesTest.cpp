// The runner from a portrait phone to the widest one, through the real screen with the built packages:
// for a whole planned game, the puma and everything still ahead of it to drink, dodge or bounce on
// stay in sight under the header and clear of the gauges, elements show as soon as they come in,
// and the backgrounds cover the display.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "RunPlanner.h"
#include "RunnerScreenFixture.h"
#include "data/AppData.h"
#include "home/header/HeaderBestScoreMC.h"
#include "home/header/HeaderPuntosMC.h"

namespace {
using runnertest::closeInstructions;
using runnertest::reachRunner;

struct Shape {
  int width, height;
};

bool overlap(const rt::Rect& a, const rt::Rect& b) {
  return std::min(a.right(), b.right()) > std::max(a.x, b.x) && std::min(a.bottom(), b.bottom()) > std::max(a.y, b.y);
}
bool inside(const rt::Rect& inner, const rt::Rect& outer) {
  return inner.x >= outer.x && inner.right() <= outer.right() && inner.y >= outer.y && inner.bottom() <= outer.bottom();
}

// What a gauge shows on the display: its masked water never reaches past the rest of it.
rt::Rect shownBounds(const rt::Container& gauge) {
  rt::Rect r;
  for (const auto& child : gauge.children())
    if (child->visible() && !child->isUsedAsMask() && !child->mask()) r = r.united(child->getBounds(nullptr));
  return r;
}

// Frames on which something was out of sight, and the first of them.
struct Misses {
  int frames = 0, first = -1;
  void count(bool missed, int frame) {
    if (!missed) return;
    if (first < 0) first = frame;
    ++frames;
  }
};

class RunnerShapes : public ::testing::TestWithParam<Shape> {
 protected:
  void SetUp() override {
    // With a best score the header shows one more pill.
    screen = reachRunner(app, [] { AppData::addGame(AppData::GAME_HIDRATACION, 395); });
    ASSERT_TRUE(screen && closeInstructions(app, *screen));
    ASSERT_TRUE(screentest::waitForCoverGone(app));
    game = screen->juego().get();
    display = {0, 0, static_cast<double>(GetParam().width), static_cast<double>(GetParam().height)};
    underHeader = display;
    underHeader.y = Globals::HEADER_HEIGHT * Globals::APP_SCALE;
    underHeader.height -= underHeader.y;
    gauges = {shownBounds(*game->energia()), shownBounds(*game->timer())};
  }

  // Drops still to drink and cacti and flowers still to meet, from the puma's left edge on.
  std::vector<rt::Rect> aheadOfThePuma(const rt::Rect& puma) const {
    std::vector<rt::Rect> ahead;
    const auto add = [&](const ElementoMC& e) {
      const rt::Rect r = e.getBounds(nullptr);
      if (r.right() >= puma.x && r.x < display.right()) ahead.push_back(r);
    };
    for (const auto& c : game->comidas())
      if (c->status == ElementoComidaMC::STATUS_NORMAL) add(*c);
    for (const auto& i : game->interactivos())
      if (i->activo) add(*i);
    return ahead;
  }

  bool behindAGauge(const rt::Rect& r) const {
    return std::any_of(gauges.begin(), gauges.end(), [&](const rt::Rect& g) { return overlap(r, g); });
  }
  // Out of sight above the header's bottom or under the display's bottom, or behind a gauge.
  bool outOfSight(const rt::Rect& r) const {
    return r.y < underHeader.y || r.bottom() > underHeader.bottom() || behindAGauge(r);
  }

  // An element still waiting whose left edge has come onto the display.
  bool comesInLate() const {
    return std::any_of(game->waitingElements().begin(), game->waitingElements().end(), [&](const ElementoPtr& e) {
      return e->parent()->localToGlobal({e->x(), e->y()}).x < display.right();
    });
  }

  // The sky behind everything, and the mountain and water strips from edge to edge, the water
  // down to the bottom; a strip at the start of its period lies a rounding error off the edge.
  bool aBackgroundFallsShort() const {
    constexpr double EPSILON = 1e-6;
    if (!inside(display, screen->getChildByName("fondo_mc")->getBounds(nullptr))) return true;
    for (const auto& strip : {game->montanas(), game->aguaBottom(), game->aguaTop()}) {
      const rt::Rect r = strip->getBounds(nullptr);
      if (r.x > EPSILON || r.right() < display.right() - EPSILON) return true;
    }
    return game->aguaTop()->getBounds(nullptr).bottom() < display.bottom();
  }

  shelltest::App app{GetParam().width, GetParam().height};
  SectionJuegoHidratacionMC* screen = nullptr;
  JuegoHidratacionMC* game = nullptr;
  rt::Rect display, underHeader;
  std::vector<rt::Rect> gauges;
};

TEST_P(RunnerShapes, TheGaugesStayOnTheDisplayOffTheHeadersControlsAndApart) {
  const auto& header = *app.main->header;
  ASSERT_TRUE(header.bestScore() && header.bestScore()->visible());
  std::vector<rt::Rect> controls = {header.puntos()->getBounds(nullptr), header.bestScore()->getBounds(nullptr)};
  for (const char* name : {"btnPause_mc", "btnConfig_mc"}) controls.push_back(header.button(name)->getBounds(nullptr));
  for (const rt::Rect& g : gauges) {
    ASSERT_FALSE(g.isEmpty());
    EXPECT_TRUE(inside(g, display)) << "off the display: " << g.x << "," << g.y << " " << g.width << "x" << g.height;
    for (const rt::Rect& c : controls) EXPECT_FALSE(overlap(g, c)) << "over a header control at " << c.x << "," << c.y;
  }
  EXPECT_FALSE(overlap(gauges[0], gauges[1]));
}

TEST_P(RunnerShapes, APlannedGameKeepsThePumaAndWhatIsAheadOfItInSightOverWholeBackgrounds) {
  const auto plan = runnertest::RunPlanner().plan();
  ASSERT_TRUE(plan);
  testsupport::WithoutDrawing fast(app.h);
  Misses puma, ahead, late, gaps;
  ASSERT_TRUE(runnertest::playPlanned(app, *game, *plan, 1000, [&] {
    const int frame = static_cast<int>(game->timer()->currentCount());
    const rt::Rect box = game->personaje()->getBounds(nullptr);
    puma.count(outOfSight(box), frame);
    const auto elements = aheadOfThePuma(box);
    ahead.count(std::any_of(elements.begin(), elements.end(), [&](const rt::Rect& r) { return outOfSight(r); }), frame);
    late.count(comesInLate(), frame);
    gaps.count(aBackgroundFallsShort(), frame);
  }));
  EXPECT_TRUE(game->won());
  EXPECT_EQ(puma.frames, 0) << "the puma out of sight, first on frame " << puma.first;
  EXPECT_EQ(ahead.frames, 0) << "an element ahead of it out of sight, first on frame " << ahead.first;
  EXPECT_EQ(late.frames, 0) << "an element on the display still waiting, first on frame " << late.first;
  EXPECT_EQ(gaps.frames, 0) << "a background short of the display, first on frame " << gaps.first;
}

INSTANTIATE_TEST_SUITE_P(Shapes, RunnerShapes,
                         ::testing::Values(Shape{2340, 1080}, Shape{1920, 1080}, Shape{1280, 1024}, Shape{1024, 768},
                                           Shape{768, 1024}, Shape{1080, 2340}),
                         [](const auto& testInfo) {
                           return std::to_string(testInfo.param.width) + "x" + std::to_string(testInfo.param.height);
                         });
}  // namespace
