#include <gtest/gtest.h>

#include <cmath>

#include "RunnerFixture.h"
#include "sections/hidratacion/elementos/ElementoComidaGotaMC.h"
#include "sections/hidratacion/elementos/ElementoInteractivoMC.h"

namespace {
using runnertest::RunnerTest;
using Puma = PersonajeHidratacionMC;

class RunnerPlay : public RunnerTest {};

TEST_F(RunnerPlay, PumaDropsOntoTheFirstPlatformAndStandsFromTheFourthFrame) {
  startGame();
  EXPECT_EQ(puma().status, Puma::STATUS_RUN);
  const double expected[] = {683.6, 686.8, 691.6, 695};
  for (int frame = 1; frame <= 4; ++frame) {
    frames(1);
    EXPECT_NEAR(puma().y(), expected[frame - 1], 1e-9) << "frame " << frame;
    EXPECT_EQ(puma().onGround, frame == 4) << "frame " << frame;
    EXPECT_EQ(puma().status, frame < 4 ? Puma::STATUS_DOWN : Puma::STATUS_RUN) << "frame " << frame;
  }
  // Footsteps at the start and again on landing.
  EXPECT_EQ(played("snd_pasto.mp3"), 2);
  EXPECT_DOUBLE_EQ(game->escenarioX(), 4 * 13);
}

TEST_F(RunnerPlay, AJumpRises183PeaksOnTheFifteenthFrameAndLandsOnTheThirtyFirst) {
  startGame();
  landFirst();
  const double ground = puma().y();
  const double scroll = game->escenarioX();
  press();
  EXPECT_EQ(puma().status, Puma::STATUS_UP);
  EXPECT_EQ(played("snd_salto.mp3"), 1);
  double highest = ground;
  int peakFrame = 0, landFrame = 0;
  for (int frame = 1; frame <= 40 && landFrame == 0; ++frame) {
    frames(1);
    if (puma().y() < highest - 1e-9) {
      highest = puma().y();
      peakFrame = frame;
    }
    if (puma().onGround) landFrame = frame;
  }
  EXPECT_NEAR(ground - highest, 183, 1e-9);
  EXPECT_EQ(peakFrame, 15);
  EXPECT_EQ(landFrame, 31);
  EXPECT_DOUBLE_EQ(puma().y(), ground);
  EXPECT_DOUBLE_EQ(game->escenarioX() - scroll, 403);
  EXPECT_EQ(puma().status, Puma::STATUS_RUN);
}

TEST_F(RunnerPlay, TheDoubleJumpWorksOnceAndOnlyDuringTheRise) {
  startGame();
  landFirst();
  press();
  frames(5);
  press();  // during the rise: a fresh -25
  EXPECT_DOUBLE_EQ(puma().speedY, -25);
  EXPECT_TRUE(puma().doubleJump);
  frames(1);
  press();  // used already
  EXPECT_NEAR(puma().speedY, -25 + 1.6, 1e-9);

  // A plain jump: once the rise is over, a press does nothing.
  frames(60);
  ASSERT_TRUE(puma().onGround);
  press();
  frames(16);  // the rise ends on the 16th frame
  ASSERT_GT(puma().speedY, 0);
  ASSERT_FALSE(puma().jumping);
  const double speed = puma().speedY;
  press();
  EXPECT_DOUBLE_EQ(puma().speedY, speed);
  EXPECT_FALSE(puma().doubleJump);
}

TEST_F(RunnerPlay, PressesOutsidePlayDoNothing) {
  makeGame();
  press();  // initialized
  EXPECT_TRUE(puma().onGround);
  EXPECT_DOUBLE_EQ(puma().speedY, 0);
  frames(3);
  EXPECT_DOUBLE_EQ(puma().y(), 682);  // nothing moves before the start
  EXPECT_EQ(puma().status, Puma::STATUS_REPOSO);
}

// The puma falls onto a flower placed just under its feet while it comes down from a jump.
TEST_F(RunnerPlay, AFlowerBounceRises400Point4Over22Frames) {
  startGame();
  landFirst();
  press();
  frames(20);  // falling now
  ASSERT_GT(puma().speedY, 0);
  const double feet = puma().y();
  auto flor = std::make_shared<ElementoInteractivoMC>(Params{{"type", ElementoInteractivoMC::ELEMENT_FLOR}});
  // Its hit rectangle's top 10 px above the puma's box bottom, its left edge inside the box
  // after the next scroll.
  game->putElementoInteractivo(flor, game->escenarioX() + 13 + 200 - 61, feet - 14 - 10 - 11);
  frames(1);
  ASSERT_FALSE(flor->activo);
  EXPECT_EQ(played("snd_rebote.mp3"), 1);
  EXPECT_DOUBLE_EQ(puma().speedY, -35 + 0);  // set after gravity: this frame moved 35 up
  EXPECT_NEAR(puma().y(), feet - 35, 1e-9);
  double y = puma().y();
  int rising = 1;
  while (true) {
    frames(1);
    if (puma().y() >= y) break;
    y = puma().y();
    ++rising;
  }
  EXPECT_EQ(rising, 22);
  EXPECT_NEAR(feet - y, 400.4, 1e-9);
}

TEST_F(RunnerPlay, AfterAFlowerBounceOneDoubleJumpIsAvailable) {
  startGame();
  landFirst();
  press();
  press();  // the jump's double jump is used
  frames(24);
  ASSERT_GT(puma().speedY, 0);
  auto flor = std::make_shared<ElementoInteractivoMC>(Params{{"type", ElementoInteractivoMC::ELEMENT_FLOR}});
  game->putElementoInteractivo(flor, game->escenarioX() + 13 + 200 - 61, puma().y() - 14 - 10 - 11);
  frames(2);
  ASSERT_FALSE(flor->activo);
  ASSERT_NEAR(puma().speedY, -35 + 1.6, 1e-9);
  press();
  EXPECT_DOUBLE_EQ(puma().speedY, -25);
  frames(1);
  press();  // used again
  EXPECT_NEAR(puma().speedY, -23.4, 1e-9);
}

TEST_F(RunnerPlay, TwoDropsNearTheDrinkingPointAreBothDrunkInOneFrame) {
  startGame();
  withoutLevelDrops();
  landFirst();
  // The drinking point is 45 px above the feet; both drops' centres within 50 px of it after
  // the next scroll.
  const double drinkX = game->escenarioX() + 13 + 232, drinkY = puma().y() - 45;
  auto a = std::make_shared<ElementoComidaGotaMC>();
  auto b = std::make_shared<ElementoComidaGotaMC>();
  game->putElementoComida(a, drinkX - 16 - 30, drinkY - 20);
  game->putElementoComida(b, drinkX - 16 + 30, drinkY - 20);
  const double startY = a->y();
  frames(1);
  EXPECT_EQ(a->status, ElementoComidaMC::STATUS_ANIM_COMIDO);
  EXPECT_EQ(b->status, ElementoComidaMC::STATUS_ANIM_COMIDO);
  EXPECT_DOUBLE_EQ(game->energia()->energia(), 2);
  EXPECT_DOUBLE_EQ(game->puntos(), 20);  // below a quarter of the gauge: no bonus yet
  EXPECT_EQ(played("snd_gota.mp3"), 2);
  EXPECT_DOUBLE_EQ(SoundManager::effects().back()->volume(), 0.5);

  // A drunk drop rises 50 px while it fades out over 10 frames, its drinking frame the first.
  frames(8);
  EXPECT_EQ(a->status, ElementoComidaMC::STATUS_ANIM_COMIDO);
  frames(1);
  EXPECT_EQ(a->status, ElementoComidaMC::STATUS_COMIDO);
  EXPECT_FALSE(a->visible());
  EXPECT_NEAR(startY - a->y(), 50, 1e-9);
  frames(5);
  EXPECT_DOUBLE_EQ(game->puntos(), 20);  // drunk once
}

// The bonus comes from the gauge as the drink's own +1 leaves it.
TEST_F(RunnerPlay, ADropIsWorthTenPlusTheBonusOfTheEnergyAfterItsDrink) {
  struct Case {
    double before;
    double points;
  };
  const Case cases[] = {{3, 10}, {4, 11}, {9, 12}, {14, 13}, {18, 13}, {19, 14}, {20, 14}};
  for (const auto& c : cases) {
    startGame();
    withoutLevelDrops();
    landFirst();
    game->energia()->setEnergia(c.before);
    auto gota = std::make_shared<ElementoComidaGotaMC>();
    game->putElementoComida(gota, game->escenarioX() + 13 + 232 - 16, puma().y() - 45 - 20);
    frames(1);
    ASSERT_EQ(gota->status, ElementoComidaMC::STATUS_ANIM_COMIDO) << "energy " << c.before;
    EXPECT_DOUBLE_EQ(game->puntos(), c.points) << "energy " << c.before;
  }
}

TEST_F(RunnerPlay, EnergyDrainsFromTheTenthFrameAfterADrink) {
  startGame();
  withoutLevelDrops();
  landFirst();
  auto gota = std::make_shared<ElementoComidaGotaMC>();
  game->putElementoComida(gota, game->escenarioX() + 13 + 232 - 16, puma().y() - 45 - 20);
  frames(1);  // the drink's own frame counts as the first
  ASSERT_DOUBLE_EQ(game->energia()->energia(), 1);
  frames(8);
  EXPECT_DOUBLE_EQ(game->energia()->energia(), 1);
  frames(1);
  EXPECT_NEAR(game->energia()->energia(), 0.99, 1e-12);
  frames(5);
  EXPECT_NEAR(game->energia()->energia(), 0.94, 1e-12);
}

TEST_F(RunnerPlay, ACactusHurtsOnceBlinksThePumaAndNeverTakesPoints) {
  startGame();
  landFirst();
  game->setPuntos(30);
  game->energia()->setEnergia(3);
  auto cactus = std::make_shared<ElementoInteractivoMC>(Params{{"type", ElementoInteractivoMC::ELEMENT_CACTUS_GRANDE}});
  // Standing right in the puma's way.
  game->putElementoInteractivo(cactus, game->escenarioX() + 13 + 232 - 20 - 40, puma().y() - 30 - 170 + 10);
  frames(1);
  EXPECT_FALSE(cactus->activo);
  EXPECT_TRUE(puma().blinking());
  EXPECT_DOUBLE_EQ(game->energia()->energia(), 0);  // 3 - 4, kept at 0
  EXPECT_DOUBLE_EQ(game->puntos(), 30);
  EXPECT_EQ(played("snd_cactus.mp3"), 1);
  frames(5);
  EXPECT_EQ(played("snd_cactus.mp3"), 1);
}

TEST_F(RunnerPlay, BlinkingStepsThroughItsOpacitiesAndASecondCrashRestartsIt) {
  startGame();
  landFirst();
  puma().playChoque();
  const double opening[] = {0.5, 0.75, 0.75, 1, 1, 0.5, 0.5, 0.75, 0.75, 1, 1};
  for (double want : opening) {
    frames(1);
    EXPECT_DOUBLE_EQ(puma().alpha(), want);
  }
  frames(30);
  puma().playChoque();  // restarts the 60 frames
  for (int frame = 1; frame <= 60; ++frame) {
    frames(1);
    EXPECT_GE(puma().alpha(), 0.5) << "frame " << frame;
    EXPECT_EQ(puma().blinking(), frame < 60) << "frame " << frame;
  }
  EXPECT_DOUBLE_EQ(puma().alpha(), 1);
}
}  // namespace
