// The runner in the tour: a game played to a win on frames planned from its level, with shots of
// the start, a jump over a cactus, a flower bounce, the crash blinking, a drink with the gauge
// half full and the win; then a game without presses for the splash. Besides the tour's shapes,
// a classroom monitor's 5:4, a portrait tablet and a portrait phone.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "../hidratacion/RunPlanner.h"
#include "../hidratacion/RunnerScreenFixture.h"
#include "TourFixture.h"
#include "sections/hidratacion/elementos/ElementoComidaMC.h"

namespace tour {

namespace {
// All of the puma below the header.
bool seenWhole(const PersonajeHidratacionMC& puma) {
  return puma.getBounds(nullptr).y >= Globals::HEADER_HEIGHT * Globals::APP_SCALE;
}
// The puma in the air right over a cactus it has not touched, its feet above the cactus's middle.
bool clearingACactus(JuegoHidratacionMC& game) {
  const PersonajeHidratacionMC& puma = *game.personaje();
  if (puma.onGround || puma.blinking() || !seenWhole(puma)) return false;
  const double bottom = puma.y() + PersonajeHidratacionMC::HIT_BOX.bottom();
  for (const auto& e : game.interactivos()) {
    if (e->esFlor() || !e->activo) continue;
    const rt::Rect& hit = e->hitRectangle();  // where this frame tested it
    if (bottom < hit.y && std::abs(puma.x() - (hit.x + hit.width / 2)) < hit.width / 4) return true;
  }
  return false;
}
bool drinkingHalfFull(JuegoHidratacionMC& game) {
  if (game.energia()->energia() < 9 || game.energia()->energia() > 12 || !seenWhole(*game.personaje())) return false;
  for (const auto& c : game.comidas())
    if (c->status == ElementoComidaMC::STATUS_ANIM_COMIDO) return true;
  return false;
}
}  // namespace

class RunnerTour : public Tour {};

TEST_P(RunnerTour, Runner) {
  shelltest::App app(GetParam().width, GetParam().height);
  auto* screen = runnertest::reachRunner(app);
  ASSERT_TRUE(screen);
  const auto plan = runnertest::RunPlanner().plan();
  ASSERT_TRUE(plan);
  ASSERT_TRUE(runnertest::closeInstructions(app, *screen));
  ASSERT_TRUE(screentest::waitForCoverGone(app));
  shoot(app, "60_runner_start");
  auto& game = *screen->juego();
  testsupport::WithoutDrawing fast(app.h);
  std::set<std::string> taken;
  auto once = [&](const std::string& name) {
    if (!taken.insert(name).second) return;
    shoot(app, name);
  };
  bool flowerUsed = false;
  int flowerFrames = -1, won = -1;
  ASSERT_TRUE(runnertest::playPlanned(app, game, *plan, 2000, [&] {
    if (clearingACactus(game)) once("61_runner_jump_over_cactus");
    for (const auto& e : game.interactivos()) flowerUsed |= e->esFlor() && !e->activo;
    if (flowerUsed && flowerFrames < 0) flowerFrames = 0;
    if (flowerFrames >= 0 && ++flowerFrames == 4) once("62_runner_flower_bounce");
    if (drinkingHalfFull(game)) once("64_runner_drink_half_full");
    if (game.won() && ++won == 12) once("66_runner_win");
    // The blinking after a crash, seen on its half-transparent frame.
    if (game.timer()->currentCount() == 330u && game.gameStatus == GameBaseMC::STATUS_PLAYING) {
      if (!game.personaje()->blinking()) game.personaje()->playChoque();
    }
    if (game.personaje()->blinking() && game.personaje()->alpha() == 0.5) once("63_runner_crash_blinking");
  }));
  EXPECT_TRUE(game.won());
  for (const char* name : {"61_runner_jump_over_cactus", "62_runner_flower_bounce", "63_runner_crash_blinking",
                           "64_runner_drink_half_full", "66_runner_win"})
    EXPECT_TRUE(taken.count(name)) << name;

  // A second game, never pressed, for the splash.
  app.h.tick(60);
  if (auto window = runnertest::topWindow(app)) {
    if (auto retry = window->find<MobileButtonMC>("content_mc/btnReintentar_mc")) {
      app.h.advanceTime(1100);
      screentest::tapOn(app, *retry);
    }
  } else {
    Globals::openSection("juegoHidratacion");
  }
  ASSERT_TRUE(app.tickUntil([&] {
    auto* again = app.sectionAs<SectionJuegoHidratacionMC>();
    return again && again != screen && again->juego()->splashShown();
  }));
  app.h.tick(5);
  shoot(app, "65_runner_splash");
}

INSTANTIATE_TEST_SUITE_P(Shapes, RunnerTour,
                         ::testing::Values(Shape{1024, 768}, Shape{1920, 1080}, Shape{2340, 1080}, Shape{1280, 1024},
                                           Shape{768, 1024}, Shape{1080, 2340}),
                         [](const auto& testInfo) {
                           return std::to_string(testInfo.param.width) + "x" + std::to_string(testInfo.param.height);
                         });

}  // namespace tour
