#pragma once
// The feeding game through its real screen, on the manual clock: one application boots per
// suite, and every test opens a fresh game screen with a seeded random source.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../shell/AppFixture.h"
#include "kit/windows/WindowMC.h"
#include "runtime/Random.h"
#include "sections/SectionInicioMC.h"
#include "sections/SectionJuegoAlimentacionMC.h"
#include "sections/SectionMacro1MC.h"
#include "sections/SectionMundoMC.h"
#include "sections/alimentacion/JuegoAlimentacionMC.h"
#include "sections/alimentacion/elements/AlimentoAlimentacionMC.h"
#include "sections/alimentacion/elements/AnimacionPuntosAlimentacionMC.h"
#include "sections/alimentacion/elements/BonusAlimentacionMC.h"
#include "sections/alimentacion/elements/PersonajeAlimentacionMC.h"
#include "sections/alimentacion/elements/TimerAlimentacionMC.h"

namespace feeding {

using Food = std::shared_ptr<AlimentoAlimentacionMC>;

// Ticks of a shot from the press to the tongue's arrival.
constexpr int kArrival = 3;

// A window an earlier game left open (its end window) is closed first: its cover would take the
// presses meant for the new game.
inline bool openGame(shelltest::App& app, std::uint64_t seed) {
  const auto& windows = app.main->windowsHolder_mc;
  while (windows->numChildren() > 0) {
    auto window = std::dynamic_pointer_cast<WindowMC>(windows->getChildAt(windows->numChildren() - 1));
    if (!window) break;
    window->close();
    if (!app.tickUntil([&] { return !window->parent() && !Globals::onProgress(); })) return false;
  }
  rt::Random::seed(seed);
  auto* before = app.section();
  Globals::openSection("juegoAlimentacion");
  return app.tickUntil([&] {
    auto* s = app.sectionAs<SectionJuegoAlimentacionMC>();
    return s && s != before && !Globals::onProgress();
  });
}

inline JuegoAlimentacionMC& gameOf(shelltest::App& app) {
  return *app.sectionAs<SectionJuegoAlimentacionMC>()->juego();
}

// A press and release where a point of the game's field is drawn.
inline void pressAt(shelltest::App& app, rt::Point gamePoint) {
  const rt::Point p = gameOf(app).localToGlobal(gamePoint);
  app.h.stage().pointerDown(p);
  app.h.stage().pointerUp(p);
}

// Puts a flying food where it will be when a tongue shot now arrives.
inline void placeForArrival(const Food& food, rt::Point at) {
  food->setPosition(at.x - kArrival * food->speedX(), at.y);
}

// The oldest flying food, made healthy or not for the scenario (its picture does not matter).
inline Food flyingFood(const std::vector<Food>& foods, bool healthy) {
  for (const auto& f : foods) {
    if (f->status != AlimentoAlimentacionMC::STATUS_VOLANDO) continue;
    f->correcto = healthy;
    return f;
  }
  return nullptr;
}

// From a fresh start through the world map and the healthy-food topic screen.
inline bool reachTopic(shelltest::App& app) {
  if (!app.reach<SectionInicioMC>()) return false;
  Globals::openSection("mundo");
  if (!app.reach<SectionMundoMC>()) return false;
  Globals::openSection("macro1");
  return app.reach<SectionMacro1MC>();
}

class Feeding : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    app_ = std::make_unique<shelltest::App>();
    ready_ = reachTopic(*app_);
  }
  static void TearDownTestSuite() { app_.reset(); }

  void SetUp() override {
    ASSERT_TRUE(ready_);
    AppData::SAPO_INSTRUCCIONES = true;
    ASSERT_TRUE(openGame(*app_, seed()));
    ASSERT_EQ(game().gameStatus, "playing");
  }

  virtual std::uint64_t seed() const { return 7; }

  shelltest::App& app() { return *app_; }
  SectionJuegoAlimentacionMC& screen() { return *app_->sectionAs<SectionJuegoAlimentacionMC>(); }
  JuegoAlimentacionMC& game() { return *screen().juego(); }
  PersonajeAlimentacionMC& frog() { return *game().personaje(); }
  void tick(int n = 1) { app_->h.tick(n); }

  void pressAt(rt::Point gamePoint) { feeding::pressAt(*app_, gamePoint); }
  void pressBonus() {
    const rt::Rect b = game().bonus()->getBounds(nullptr);
    const rt::Point p{b.x + b.width / 2, b.y + b.height / 2};
    app_->h.stage().pointerDown(p);
    app_->h.stage().pointerUp(p);
  }

  // The field's middle, where a target is always inside the tap area.
  static rt::Point fieldCentre() {
    return {512, (AlimentoAlimentacionMC::TOP_MARGIN + AlimentoAlimentacionMC::BOTTOM_MARGIN) / 2};
  }

  // Ticks until at least `count` foods fly; they are returned oldest first.
  std::vector<Food> waitForFoods(std::size_t count) {
    app_->tickUntil([&] { return game().alimentos().size() >= count; }, 400, 0);
    return game().alimentos();
  }
  // Shoots at `target` with `food` placed to be there, and ticks until the tongue has arrived.
  void catchFood(const Food& food, rt::Point target) {
    placeForArrival(food, target);
    pressAt(target);
    tick(kArrival);
  }
  // The frog ready to shoot again (a shot's tongue past its hit frame).
  void waitUntilFrogCanShoot() { app_->tickUntil([&] { return frog().puedeDisparar(); }, 100, 0); }

  // The sound effects started since `mark` (the latest one at some earlier moment), by name.
  static const DataSound* latestEffect() {
    return SoundManager::effects().empty() ? nullptr : SoundManager::effects().back().get();
  }
  static std::vector<std::string> effectsSince(const DataSound* mark) {
    std::vector<std::string> names;
    const auto& all = SoundManager::effects();
    bool after = mark == nullptr;
    for (const auto& e : all) {
      if (after) names.push_back(e->soundId());
      if (e.get() == mark) after = true;
    }
    return names;
  }

 private:
  static inline std::unique_ptr<shelltest::App> app_;
  static inline bool ready_ = false;
};

}  // namespace feeding
