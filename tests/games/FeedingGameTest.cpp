#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "FeedingFixture.h"
#include "sections/alimentacion/elements/PersonajeAlimentacionLenguaMC.h"
#include "sections/alimentacion/events/PersonajeAlimentacionEvent.h"

namespace {

using feeding::Feeding;
using feeding::Food;
using feeding::flyingFood;
using feeding::kArrival;
using feeding::placeForArrival;

TEST_F(Feeding, EachTickAdvancesEveryItemOnceEvenWhenOneLeavesDuringTheWalk) {
  auto foods = waitForFoods(3);
  ASSERT_GE(foods.size(), 3u);
  // The middle one leaves on this tick; the one after it must still move exactly once.
  const Food& leaving = foods[1];
  const double edge = leaving->speedX() > 0 ? AlimentoAlimentacionMC::RIGHT_MARGIN : AlimentoAlimentacionMC::LEFT_MARGIN;
  leaving->setX(edge - leaving->speedX() + (leaving->speedX() > 0 ? 0.5 : -0.5));
  std::map<AlimentoAlimentacionMC*, double> before;
  for (const auto& f : foods) before[f.get()] = f->x();
  const unsigned frs = game().frsCount();
  tick();
  EXPECT_EQ(game().frsCount(), frs + 1);
  const auto after = game().alimentos();
  EXPECT_EQ(std::count(after.begin(), after.end(), leaving), 0);
  EXPECT_FALSE(leaving->parent()) << "out of the holder at once";
  for (const auto& f : foods) {
    if (f == leaving) continue;
    EXPECT_DOUBLE_EQ(f->x(), before[f.get()] + f->speedX()) << f->alimentoId();
  }
}

TEST_F(Feeding, APointsAnimationPlaysEachFrameOnceAndLeavesTheTickAfterItsLast) {
  auto food = flyingFood(waitForFoods(1), true);
  ASSERT_TRUE(food);
  catchFood(food, fieldCentre());
  ASSERT_EQ(game().animaciones().size(), 1u);
  auto anim = game().animaciones().front();
  EXPECT_EQ(anim->currentFrame(), 1);
  const int frames = anim->totalFrames();
  for (int f = 2; f <= frames; ++f) {
    tick();
    ASSERT_EQ(anim->currentFrame(), f);
  }
  EXPECT_EQ(game().animaciones().size(), 1u);
  tick();
  EXPECT_TRUE(game().animaciones().empty()) << "asks for removal on tick " << frames << " after it was put";
  EXPECT_FALSE(anim->parent());
}

// The reach of the tongue's tip is strictly less than 100.
TEST(FoodHitTest, ReachIsBelowOneHundredAndOnlyForFlyingFoods) {
  struct Case {
    double dx, dy;
    bool eaten;
    bool hit;
  };
  const std::vector<Case> cases = {{99.9, 0, false, true}, {100, 0, false, false}, {0, -99.9, false, true},
                                   {60, 80, false, false}, {59.9, 79.9, false, true}, {0, 0, true, false}};
  for (const auto& c : cases) {
    AlimentoAlimentacionMC food;
    food.setPosition(300, 200);
    if (c.eaten) food.comer();
    EXPECT_EQ(food.testHit({300 + c.dx, 200 + c.dy}), c.hit) << c.dx << "," << c.dy;
  }
}

TEST(FoodEating, ABonusEatWaitsItsDelayThenFliesInTwentyTicks) {
  JuegoAlimentacionMC::posLenguaSapo = {512, 700};
  AlimentoAlimentacionMC food;
  food.setPosition(100, 300);
  food.comer(true, 20);  // the sixth food of the bonus
  int removed = 0;
  food.addEventListener("removeAlimento", [&](rt::Event&) { ++removed; });
  for (int t = 0; t < 20; ++t) food.nextFrame();
  EXPECT_EQ(food.x(), 100);
  EXPECT_EQ(food.y(), 300);
  food.nextFrame();
  EXPECT_LT(food.y(), 300) << "a bonus eat first draws back";
  for (int t = 0; t < 18; ++t) food.nextFrame();
  EXPECT_EQ(removed, 0);
  food.nextFrame();
  EXPECT_EQ(removed, 1);
  EXPECT_DOUBLE_EQ(food.x(), 512);
  EXPECT_DOUBLE_EQ(food.y(), 700);
}

TEST_F(Feeding, OneShotSwallowsOnlyTheOldestFoodInReach) {
  auto foods = waitForFoods(2);
  ASSERT_GE(foods.size(), 2u);
  const Food older = foods[0], newer = foods[1];
  older->correcto = newer->correcto = true;
  const rt::Point target = fieldCentre();
  placeForArrival(older, {target.x + 60, target.y});
  placeForArrival(newer, {target.x + 10, target.y});
  pressAt(target);
  tick(kArrival);
  EXPECT_EQ(older->status, "comido");
  EXPECT_EQ(newer->status, "volando") << "the nearer but newer food stays";
  EXPECT_EQ(game().puntos(), 10);
}

TEST_F(Feeding, TheTongueArrivesOnTheThirdTickAndTheFrogMayShootAgainFromTheFourth) {
  int arrivals = 0;
  rt::Point arrivedAt;
  auto listening = frog().connect<PersonajeAlimentacionEvent>(
      PersonajeAlimentacionEvent::ON_DISPARO_IN, [&](PersonajeAlimentacionEvent& e) {
        ++arrivals;
        arrivedAt = e.tgPoint;
      });
  auto& lengua = *game().lengua();
  const rt::Point first = {200, fieldCentre().y}, second = {800, fieldCentre().y};
  const auto* mark = latestEffect();
  pressAt(first);
  EXPECT_EQ(effectsSince(mark), std::vector<std::string>{"snd_lengua.mp3"});
  EXPECT_EQ(frog().status, "disparando");
  EXPECT_TRUE(lengua.visible());
  for (int t = 1; t <= kArrival; ++t) {
    EXPECT_EQ(arrivals, 0);
    EXPECT_FALSE(frog().puedeDisparar());
    tick();
    EXPECT_EQ(lengua.frame(), t + 1);
  }
  EXPECT_EQ(arrivals, 1);
  EXPECT_NEAR(arrivedAt.x, first.x, 1e-9);
  // The tongue runs from the mouth, as the aiming clip's marker shows it on this frame, to the target.
  auto marker = frog().currentAnimation()->getChildByName("lengua_mc");
  ASSERT_TRUE(marker);
  EXPECT_DOUBLE_EQ(lengua.x(), frog().x() + marker->x());
  EXPECT_DOUBLE_EQ(lengua.y(), frog().y() + marker->y());
  EXPECT_NEAR(lengua.scaleX() * PersonajeAlimentacionLenguaMC::LENGTH,
              std::hypot(first.x - lengua.x(), first.y - lengua.y()), 1e-6);

  // On tick 3 a press is still refused: no sound, no new target.
  mark = latestEffect();
  pressAt(second);
  EXPECT_TRUE(effectsSince(mark).empty());
  EXPECT_NEAR(lengua.dest.x, first.x, 1e-9);
  tick();
  EXPECT_TRUE(frog().puedeDisparar());
  pressAt(second);
  EXPECT_EQ(effectsSince(mark), std::vector<std::string>{"snd_lengua.mp3"});
  EXPECT_EQ(lengua.frame(), 1);
  EXPECT_EQ(frog().currentAnimationName(), "juego1_sapo_der1_mc");
  tick(kArrival);
  EXPECT_EQ(arrivals, 2);
  // A single shot: the tongue hides on tick 7 and the frog goes idle when its aiming clip is over.
  tick(3);
  EXPECT_TRUE(lengua.visible());
  tick();
  EXPECT_FALSE(lengua.visible());
  app().tickUntil([&] { return frog().status == "reposo"; }, 20, 0);
  EXPECT_EQ(frog().status, "reposo");
}

TEST_F(Feeding, TheAimClipFollowsTheFifthOfTheTapArea) {
  const auto& area = *game().lenguaArea();
  struct Case {
    double lx;
    const char* clip;
  };
  // Each bound belongs to the fifth on its left.
  const std::vector<Case> cases = {{5, "juego1_sapo_izq2_mc"},  {19.5, "juego1_sapo_izq2_mc"}, {21, "juego1_sapo_izq1_mc"},
                                   {50, "juego1_sapo_up_mc"},    {61, "juego1_sapo_der1_mc"},  {79.5, "juego1_sapo_der1_mc"},
                                   {81, "juego1_sapo_der2_mc"},  {99, "juego1_sapo_der2_mc"}};
  for (const auto& c : cases) {
    waitUntilFrogCanShoot();
    const rt::Point target = {area.x() + c.lx * area.scaleX(), area.y() + 20};
    pressAt(target);
    EXPECT_EQ(frog().currentAnimationName(), c.clip) << c.lx;
    tick(kArrival + 1);
  }
}

// Each bound belongs to the fifth on its left.
TEST(FeedingAim, TheFifthsOfTheTapAreaChooseTheAimingClip) {
  struct Case {
    double lx;
    const char* clip;
  };
  const std::vector<Case> cases = {
      {0, "juego1_sapo_izq2_mc"},  {20, "juego1_sapo_izq2_mc"},    {20.001, "juego1_sapo_izq1_mc"},
      {40, "juego1_sapo_izq1_mc"}, {40.001, "juego1_sapo_up_mc"},  {60, "juego1_sapo_up_mc"},
      {60.001, "juego1_sapo_der1_mc"}, {80, "juego1_sapo_der1_mc"}, {80.001, "juego1_sapo_der2_mc"},
      {100, "juego1_sapo_der2_mc"}};
  for (const auto& c : cases) EXPECT_STREQ(JuegoAlimentacionMC::aimClipFor(c.lx), c.clip) << c.lx;
}

// The tongue turns clockwise from +x toward its target, with y growing downward, and stretches to it.
TEST(FeedingTongue, TurnsFromItsRootTowardTheTargetAndReachesIt) {
  struct Case {
    rt::Point dest;
    double rotation;  // 0 to 360
    double length;
  };
  const rt::Point root{200, 300};
  const double diagonal = std::hypot(100.0, 100.0);
  const std::vector<Case> cases = {{{200, 150}, 270, 150},       {{200, 450}, 90, 150},      {{350, 300}, 0, 150},
                                   {{50, 300}, 180, 150},        {{300, 200}, 315, diagonal}, {{100, 200}, 225, diagonal},
                                   {{300, 400}, 45, diagonal},   {{200, 300}, 0, 0}};
  for (const auto& c : cases) {
    PersonajeAlimentacionLenguaMC tongue;
    tongue.orig = root;
    tongue.dest = c.dest;
    tongue.refreshPosition();
    EXPECT_NEAR(std::fmod(tongue.rotation() + 360, 360), c.rotation, 1e-9) << c.dest.x << "," << c.dest.y;
    EXPECT_NEAR(tongue.scaleX() * PersonajeAlimentacionLenguaMC::LENGTH, c.length, 1e-9);
    EXPECT_EQ(tongue.x(), root.x);
    EXPECT_EQ(tongue.y(), root.y);
  }
}

// The bar steps toward 1 + 360 x count / 10 (with 64-bit reals: 7 gives 252), 5 frames a tick up
// and 15 a tick down.
TEST_F(Feeding, TheBonusBarFillsFiveFramesATickToEachCountsFrameAndDrainsFifteen) {
  const int targets[] = {1, 37, 73, 109, 145, 181, 217, 252, 289, 325, 361};
  auto& barra = *game().bonus()->barra();
  ASSERT_EQ(barra.currentFrame(), 1);
  for (unsigned count = 0; count <= 10; ++count) {
    game().setRacha(count);
    for (int t = 0; t < 10; ++t) {  // 8 ticks reach the target, where the bar then stays
      const int before = barra.currentFrame();
      tick();
      ASSERT_EQ(barra.currentFrame(), std::min(before + 5, targets[count])) << count;
    }
    EXPECT_EQ(barra.currentFrame(), targets[count]) << count;
  }
  game().setRacha(0);
  for (int t = 0; t < 30 && barra.currentFrame() > 1; ++t) {
    const int before = barra.currentFrame();
    tick();
    ASSERT_EQ(barra.currentFrame(), std::max(before - 15, 1));
  }
  EXPECT_EQ(barra.currentFrame(), 1);
}

TEST_F(Feeding, TheFullBarPressedOverAnEmptyFieldEmptiesItAndRestartsTheSpawnCount) {
  ASSERT_TRUE(game().alimentos().empty()) << "the first food is yet to come";
  game().setRacha(JuegoAlimentacionMC::MAX_RACHA);
  tick(2);
  ASSERT_GT(game().frsCountAlimento(), 0u);
  const double puntos = game().puntos();
  pressBonus();
  EXPECT_EQ(game().racha(), 0u);
  EXPECT_EQ(game().bonus()->percent(), 0);
  EXPECT_EQ(game().frsCountAlimento(), 0u);
  EXPECT_EQ(game().puntos(), puntos);
  EXPECT_TRUE(game().animaciones().empty());
}

// Three shot-clock timeouts: the first two take a life each in silence, the last ends the game with
// one losing sound and the losing clip.
TEST_F(Feeding, TimeoutsTakeLivesSilentlyAndTheLastEndsTheGameWithOneLosingSound) {
  const auto* mark = latestEffect();
  int timeouts = 0;
  auto listening = game().timer()->connect("onTimeOut", [&](rt::Event&) { ++timeouts; });
  app().tickUntil([&] { return game().vidas() == 1; }, 600, 0);
  ASSERT_EQ(game().vidas(), 1u);
  EXPECT_EQ(frog().status, "error");
  EXPECT_TRUE(effectsSince(mark).empty()) << "a timeout with lives left is silent";
  app().tickUntil([&] { return game().vidas() == 0; }, 300, 0);
  ASSERT_EQ(game().vidas(), 0u);
  EXPECT_EQ(timeouts, 3);
  EXPECT_EQ(game().gameStatus, "ending");
  EXPECT_EQ(frog().status, "ending");
  EXPECT_EQ(frog().currentAnimationName(), "juego1_sapo_pierde_mc");
  EXPECT_EQ(effectsSince(mark), std::vector<std::string>{"snd_comida_mal.mp3"});
}

// A level step falls only on a multiple of 1000 ticks reached while playing.
TEST_F(Feeding, TheLevelDoesNotRiseWhileTheGameEnds) {
  // Two lives go on the shot clock; shots that can only score then hold the last one until the
  // last timeout falls shortly before tick 1000.
  app().tickUntil([&] { return game().vidas() == 1; }, 600, 0);
  ASSERT_EQ(game().vidas(), 1u);
  constexpr unsigned kLastShot = 1000 - 182 - 30;
  unsigned lastShot = game().frsCount();
  while (game().frsCount() < kLastShot) {
    tick();
    const bool due = game().frsCount() - lastShot >= 100 || game().frsCount() == kLastShot;
    if (!due || !frog().puedeDisparar()) continue;
    for (const auto& f : game().alimentos()) f->correcto = true;
    pressAt(fieldCentre());
    lastShot = game().frsCount();
  }
  app().tickUntil([&] { return game().gameStatus == "ending"; }, 300, 0);
  ASSERT_EQ(game().gameStatus, "ending");
  ASSERT_LT(game().frsCount(), 1000u);
  ASSERT_EQ(game().currentSpeed(), 1);
  // A food kept on the field holds the ending past tick 1000.
  const Food food = flyingFood(game().alimentos(), true);
  ASSERT_TRUE(food);
  while (game().frsCount() < 1001) {
    food->setX(512);
    tick();
    ASSERT_EQ(game().gameStatus, "ending");
  }
  EXPECT_EQ(game().currentSpeed(), 1);
}

}  // namespace

namespace {

// Scenarios that catch foods one after another.
class FeedingCatches : public Feeding {
 protected:
  // Catches a flying food made healthy or not; with `streakSafe`, every other food on the field is
  // made unhealthy first, so none can leave and break the streak meanwhile.
  Food catchOne(bool healthy, bool streakSafe = true, std::optional<rt::Point> at = std::nullopt) {
    waitUntilFrogCanShoot();
    app().tickUntil([&] { return flyingFood(game().alimentos(), healthy) != nullptr; }, 200, 0);
    auto foods = game().alimentos();
    auto food = flyingFood(foods, healthy);
    if (!food) return nullptr;
    if (streakSafe)
      for (const auto& f : foods)
        if (f != food) f->correcto = false;
    catchFood(food, at.value_or(fieldCentre()));
    return food;
  }
  std::string newestAnimation() {
    const auto anims = game().animaciones();
    return anims.empty() ? "" : anims.back()->name();
  }
};

TEST_F(FeedingCatches, EveryFifthCatchInARowShowsItsPraiseAndEachScoresTen) {
  for (unsigned n = 1; n <= 20; ++n) {
    ASSERT_TRUE(catchOne(true)) << n;
    const char* expected = n == 5    ? "alimentacionComboMuyBien_mc"
                           : n == 10 ? "alimentacionComboGenial_mc"
                           : n % 5 == 0 ? "alimentacionComboExcelente_mc"
                                        : "animacionAlimentacionPuntos_mc";
    EXPECT_EQ(newestAnimation(), expected) << n;
    EXPECT_EQ(game().continuas(), n);
    EXPECT_EQ(game().puntos(), 10.0 * n);
  }
  EXPECT_EQ(game().racha(), 10u) << "the bonus count stops at ten";
  EXPECT_EQ(game().vidas(), 3u);
}

TEST_F(FeedingCatches, AHealthyFoodLeavingBreaksTheStreakAnUnhealthyOneDoesNot) {
  ASSERT_TRUE(catchOne(true));
  ASSERT_TRUE(catchOne(true));
  ASSERT_EQ(game().continuas(), 2u);
  auto leaveNow = [&](bool healthy) {
    app().tickUntil([&] { return flyingFood(game().alimentos(), healthy) != nullptr; }, 200, 0);
    auto food = flyingFood(game().alimentos(), healthy);
    ASSERT_TRUE(food);
    const double bound = food->speedX() > 0 ? AlimentoAlimentacionMC::RIGHT_MARGIN : AlimentoAlimentacionMC::LEFT_MARGIN;
    food->setX(bound - food->speedX());
    tick();
    ASSERT_EQ(food->x(), bound);
    ASSERT_TRUE(food->parent()) << "exactly on its bound a food keeps flying";
    tick();
    ASSERT_FALSE(food->parent()) << "one tick further it is gone";
  };
  leaveNow(false);
  EXPECT_EQ(game().continuas(), 2u);
  leaveNow(true);
  EXPECT_EQ(game().continuas(), 0u);
  EXPECT_EQ(game().racha(), 2u) << "the bonus count is cleared only by the bonus";
}

TEST_F(FeedingCatches, AnUnhealthyCatchCostsALifeWithTheDisgustClipAndTheLastOneEndsTheGame) {
  const auto* mark = latestEffect();
  ASSERT_TRUE(catchOne(false));
  EXPECT_EQ(game().vidas(), 2u);
  EXPECT_EQ(frog().status, "error");
  EXPECT_EQ(frog().currentAnimationName(), "juego1_sapo_negativo_mc");
  EXPECT_EQ(frog().currentAnimation()->currentFrame(), 1) << "the new clip starts on the next tick";
  EXPECT_EQ(effectsSince(mark), (std::vector<std::string>{"snd_lengua.mp3", "snd_comida_mal.mp3"}));
  // The tongue runs on to its last frame during the disgust, without a second arrival, and hides.
  auto& lengua = *game().lengua();
  tick(3);
  EXPECT_EQ(lengua.frame(), 7);
  EXPECT_TRUE(lengua.visible());
  tick();
  EXPECT_FALSE(lengua.visible());
  EXPECT_FALSE(frog().puedeDisparar()) << "no shot during the disgust";

  ASSERT_TRUE(catchOne(false));
  ASSERT_EQ(game().vidas(), 1u);
  mark = latestEffect();
  ASSERT_TRUE(catchOne(false));
  EXPECT_EQ(game().vidas(), 0u);
  EXPECT_EQ(game().gameStatus, "ending");
  EXPECT_EQ(frog().currentAnimationName(), "juego1_sapo_pierde_mc");
  EXPECT_FALSE(lengua.visible());
  EXPECT_EQ(effectsSince(mark), (std::vector<std::string>{"snd_lengua.mp3", "snd_comida_mal.mp3"}))
      << "the losing sound plays once";
}

TEST_F(FeedingCatches, TheGameEndsOnTheFirstTickWithNoFoodNoAnimationAndTheLosingClipOver) {
  ASSERT_TRUE(catchOne(true));  // a points animation still plays at the end
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(catchOne(false));
  ASSERT_EQ(game().gameStatus, "ending");
  int ended = 0;
  auto listening = game().connect("onGameEnded", [&](rt::Event&) { ++ended; });
  const std::size_t spawnedBefore = game().alimentos().size();
  const double puntos = game().puntos();
  std::size_t maxFoods = spawnedBefore;
  int ticks = 0;
  while (game().gameStatus == "ending" && ticks < 2000) {
    // The frog ignores presses while it loses.
    if (ticks == 5) pressAt(fieldCentre());
    tick();
    ++ticks;
    maxFoods = std::max(maxFoods, game().alimentos().size());
    if (game().gameStatus != "ending") break;
    const bool busy = !game().alimentos().empty() || !game().animaciones().empty() || frog().status == "ending";
    ASSERT_TRUE(busy) << "a tick with nothing left to finish must end the game";
  }
  EXPECT_EQ(game().gameStatus, "ended");
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(maxFoods, spawnedBefore) << "no new food while the game ends";
  EXPECT_TRUE(game().alimentos().empty());
  EXPECT_TRUE(game().animaciones().empty());
  EXPECT_EQ(frog().status, "ended");
  const auto& clip = *frog().currentAnimation();
  EXPECT_EQ(clip.currentFrame(), clip.totalFrames() - 1) << "the frog rests on the losing clip's last shown frame";
  EXPECT_EQ(game().puntos(), puntos);
  // Ended: nothing advances any more.
  const unsigned frs = game().frsCount();
  tick(10);
  EXPECT_EQ(game().frsCount(), frs);
}

// A food caught at an edge or at the top of the field shows its points and praise whole, on the
// screen and below the header; a bonus on a multiple of five shows one praise, not one per food.
TEST_F(FeedingCatches, PointsAndPraiseShowWholeBelowTheHeaderAndOnePraiseAtATime) {
  const CampoAlimentacion& campo = game().campo();
  const rt::Rect shown = campo.shown();
  auto wholeOnScreen = [&](const std::shared_ptr<AnimacionPuntosAlimentacionMC>& a) {
    const rt::Rect r = GameBaseMC::reachOf(*a);
    return r.x + a->x() >= shown.x - 1e-9 && r.right() + a->x() <= shown.right() + 1e-9 &&
           r.y + a->y() >= shown.y - 1e-9 && r.bottom() + a->y() <= shown.bottom() + 1e-9;
  };
  const double top = AlimentoAlimentacionMC::TOP_MARGIN, bottom = AlimentoAlimentacionMC::BOTTOM_MARGIN;
  const rt::Point corners[] = {{campo.left + 5, top}, {campo.right - 5, top}, {campo.left + 5, bottom},
                               {campo.right - 5, bottom}, {campo.left + 5, top}};
  for (std::size_t n = 0; n < std::size(corners); ++n) {
    ASSERT_TRUE(catchOne(true, true, corners[n]));
    auto newest = game().animaciones().back();
    EXPECT_TRUE(wholeOnScreen(newest)) << newest->name() << " at catch " << n + 1;
  }
  EXPECT_EQ(game().animaciones().back()->name(), "alimentacionComboMuyBien_mc");

  for (int n = 5; n < 10; ++n) ASSERT_TRUE(catchOne(true));
  ASSERT_EQ(game().continuas(), 10u);
  app().tickUntil([&] { return game().animaciones().empty() && game().alimentos().size() >= 3; }, 400, 0);
  ASSERT_TRUE(game().animaciones().empty());
  const auto field = game().alimentos();
  ASSERT_GE(field.size(), 3u);
  for (const auto& f : field) f->correcto = true;
  pressBonus();
  std::vector<std::string> shownNames;
  for (const auto& a : game().animaciones()) {
    shownNames.push_back(a->name());
    EXPECT_TRUE(wholeOnScreen(a)) << a->name();
  }
  ASSERT_EQ(shownNames.size(), field.size());
  EXPECT_EQ(shownNames.front(), "alimentacionComboGenial_mc");
  EXPECT_EQ(std::count(shownNames.begin(), shownNames.end(), "animacionAlimentacionPuntos_mc"),
            static_cast<std::ptrdiff_t>(field.size() - 1))
      << "one praise at a time";
}

TEST_F(FeedingCatches, TheFullBonusSwallowsEverythingWithDelaysAndScoresEveryHealthyFoodAgain) {
  for (int n = 0; n < 9; ++n) ASSERT_TRUE(catchOne(true));
  // At nine the bar does nothing.
  waitUntilFrogCanShoot();
  const double at9 = game().puntos();
  pressBonus();
  EXPECT_EQ(game().racha(), 9u);
  EXPECT_EQ(game().puntos(), at9);

  // The tenth catch: its food is on its way into the mouth when the bonus is pressed.
  auto tenth = catchOne(true);
  ASSERT_TRUE(tenth);
  ASSERT_EQ(tenth->status, "comido");
  ASSERT_EQ(game().bonus()->percent(), 1);
  tick(20);  // the bar fills to its last frame and glows
  EXPECT_EQ(game().bonus()->barra()->currentFrame(), 361);
  EXPECT_TRUE(game().bonus()->glow()->visible());
  auto flying = [&] {
    const auto foods = game().alimentos();
    return std::count_if(foods.begin(), foods.end(), [](const Food& f) { return f->status == "volando"; });
  };
  app().tickUntil([&] { return flying() >= 4; }, 600, 0);
  tenth = catchOne(true);  // a fresh one still being eaten
  ASSERT_TRUE(tenth);
  auto field = game().alimentos();
  ASSERT_GE(field.size(), 3u);
  for (std::size_t i = 0; i < field.size(); ++i)
    if (field[i] != tenth) field[i]->correcto = i % 2 == 0;
  std::vector<rt::Point> where;
  unsigned healthy = 0;
  for (const auto& f : field) {
    where.push_back({f->x(), f->y()});
    healthy += f->correcto;
  }
  const double puntos = game().puntos();
  const unsigned vidas = game().vidas();
  const unsigned continuas = game().continuas();
  const std::size_t animsBefore = game().animaciones().size();
  pressBonus();
  EXPECT_EQ(game().puntos(), puntos + 10.0 * healthy) << "the food already being eaten scores again";
  EXPECT_EQ(game().animaciones().size(), animsBefore + healthy);
  EXPECT_EQ(game().vidas(), vidas) << "unhealthy foods swallowed this way cost nothing";
  EXPECT_EQ(game().continuas(), continuas);
  EXPECT_EQ(game().racha(), 0u);
  EXPECT_EQ(game().frsCountAlimento(), 0u);
  for (const auto& f : field) EXPECT_EQ(f->status, "comido");
  // The i-th food waits 4 i ticks before it moves.
  for (unsigned t = 1; t <= 4 * (field.size() - 1) + 1; ++t) {
    tick();
    for (std::size_t i = 0; i < field.size(); ++i) {
      const bool moved = field[i]->x() != where[i].x || field[i]->y() != where[i].y;
      EXPECT_EQ(moved, t > 4 * i) << "food " << i << " tick " << t;
    }
  }
  // Drained: 15 frames a tick, and the glow runs out its cycle and hides.
  app().tickUntil([&] { return game().bonus()->barra()->currentFrame() == 1; }, 60, 0);
  EXPECT_EQ(game().bonus()->barra()->currentFrame(), 1);
  app().tickUntil([&] { return !game().bonus()->glow()->visible(); }, 60, 0);
  EXPECT_FALSE(game().bonus()->glow()->visible());
}

TEST_F(Feeding, TheShotClockOpensOnTick70AndTimesOutOnce182TicksAfterTheLastShot) {
  auto& timer = *game().timer();
  waitUntilFrogCanShoot();
  pressAt({512, AlimentoAlimentacionMC::TOP_MARGIN - 40});  // a shot closes the clock and restarts its count
  int timeouts = 0;
  auto listening = timer.connect("onTimeOut", [&](rt::Event&) { ++timeouts; });
  for (int t = 1; t <= 182; ++t) {
    // Foods must not be caught by chance: every shot is away from them and none happens after the press.
    tick();
    if (t == 69) {
      EXPECT_FALSE(timer.visible());
    } else if (t == 70) {
      EXPECT_TRUE(timer.visible());
    } else if (t == 81) {
      EXPECT_EQ(timer.currentFrame(), 12);
    }
    if (t == 181) {
      EXPECT_EQ(timeouts, 0);
      EXPECT_EQ(game().vidas(), 3u);
    }
  }
  EXPECT_EQ(timeouts, 1);
  EXPECT_EQ(game().vidas(), 2u);
  EXPECT_EQ(frog().status, "error");
  EXPECT_EQ(timer.status(), "animOut");
  tick(11);
  EXPECT_EQ(timer.currentFrame(), 1);
  EXPECT_TRUE(timer.visible());
  tick();
  EXPECT_FALSE(timer.visible());
  EXPECT_EQ(timeouts, 1);
  EXPECT_EQ(timer.content()->currentFrame(), 200) << "full again for the next time";
}

TEST_F(FeedingCatches, PausingFreezesEveryMovingPart) {
  ASSERT_TRUE(catchOne(true));  // a points animation and the tongue are running
  waitForFoods(2);
  tick(2);
  struct Snapshot {
    std::vector<double> foods;
    int frog, lengua, barra, glow, timer, anims;
    unsigned frs;
    bool operator==(const Snapshot&) const = default;
  };
  auto take = [&] {
    Snapshot s;
    for (const auto& f : game().alimentos()) {
      s.foods.push_back(f->x());
      s.foods.push_back(f->animation()->rotation());
      s.foods.push_back(f->alpha());
    }
    s.frog = frog().currentAnimation()->currentFrame();
    s.lengua = game().lengua()->frame();
    s.barra = game().bonus()->barra()->currentFrame();
    s.glow = game().bonus()->glow()->currentFrame();
    s.timer = game().timer()->currentFrame();
    s.anims = game().animaciones().empty() ? 0 : game().animaciones().front()->currentFrame();
    s.frs = game().frsCount();
    return s;
  };
  game().pauseGame();
  const Snapshot paused = take();
  pressAt(fieldCentre());
  pressBonus();
  tick(60);
  EXPECT_TRUE(take() == paused);
  game().resumeGame();
  tick();
  EXPECT_EQ(game().frsCount(), paused.frs + 1);
}

}  // namespace
