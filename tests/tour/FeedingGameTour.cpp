// The feeding game in the screenshot tour, at the three shapes: foods flying, the tongue stretched
// far left, up and far right, the full bonus bar glowing, the shot clock emptying, a praise, the
// frog's disgust and its losing clip.
#include <gtest/gtest.h>

#include "../games/FeedingFixture.h"
#include "TourFixture.h"

namespace tour {

namespace {

// Catches a flying food at `target`, healthy or not, and ticks until the tongue has arrived.
bool catchAt(shelltest::App& app, rt::Point target, bool healthy) {
  auto& game = feeding::gameOf(app);
  app.tickUntil([&] { return game.personaje()->puedeDisparar() && feeding::flyingFood(game.alimentos(), healthy); },
                300, 0);
  auto food = feeding::flyingFood(game.alimentos(), healthy);
  if (!food) return false;
  feeding::placeForArrival(food, target);
  feeding::pressAt(app, target);
  app.h.tick(feeding::kArrival);
  return true;
}

}  // namespace

TEST_P(Tour, FeedingGame) {
  shelltest::App app(GetParam().width, GetParam().height);
  ASSERT_TRUE(feeding::reachTopic(app));
  AppData::SAPO_INSTRUCCIONES = true;
  ASSERT_TRUE(feeding::openGame(app, 11));
  auto& game = feeding::gameOf(app);
  const auto& area = *game.lenguaArea();
  const double top = AlimentoAlimentacionMC::TOP_MARGIN, bottom = AlimentoAlimentacionMC::BOTTOM_MARGIN;

  app.h.tick(75);
  shoot(app, "60_alimentacion_jugando");

  // The tongue at its longest, the tick it arrives.
  const struct {
    double lx;
    double y;
    const char* name;
  } aims[] = {{2, top, "61_alimentacion_lengua_izq2"}, {50, top - 40, "62_alimentacion_lengua_up"},
              {98, top, "63_alimentacion_lengua_der2"}};
  for (const auto& aim : aims) {
    app.tickUntil([&] { return game.personaje()->puedeDisparar(); }, 60, 0);
    feeding::pressAt(app, {area.x() + aim.lx * area.scaleX(), aim.y});
    app.h.tick(feeding::kArrival);
    shoot(app, aim.name);
  }

  // A streak of five shows the first praise.
  for (int n = 0; game.continuas() < 5; ++n) ASSERT_TRUE(catchAt(app, {300.0 + 90 * n, (top + bottom) / 2}, true));
  app.h.tick(6);
  shoot(app, "64_alimentacion_muybien");

  game.setRacha(JuegoAlimentacionMC::MAX_RACHA);
  app.h.tick(30);
  shoot(app, "65_alimentacion_bonus_lleno");

  // No shot for a while: the shot clock opens and empties.
  app.h.tick(120);
  shoot(app, "66_alimentacion_reloj");

  ASSERT_TRUE(catchAt(app, {400, (top + bottom) / 2}, false));
  app.h.tick(6);
  shoot(app, "67_alimentacion_negativo");

  while (game.vidas() > 0) ASSERT_TRUE(catchAt(app, {600, (top + bottom) / 2}, false));
  app.h.tick(20);
  shoot(app, "68_alimentacion_pierde");
}

}  // namespace tour
