// What the browser benchmark (bench.mjs) asks of the game besides taps: where the walk stands (the
// ticks run, the screen on show), the screens it opens directly, and the two game moments the
// native benches measure, set up in the game as they set them up. Linked only into the bench's
// copy of the site, never into the one that ships.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "data/AppData.h"
#include "hidratacion/RunPlanner.h"
#include "runtime/Loop.h"
#include "runtime/Random.h"
#include "runtime/Stage.h"
#include "sections/SectionJuegoAlimentacionMC.h"
#include "sections/SectionJuegoHidratacionMC.h"
#include "sections/alimentacion/JuegoAlimentacionMC.h"
#include "sections/alimentacion/elements/AlimentoAlimentacionMC.h"
#include "sections/alimentacion/elements/BonusAlimentacionMC.h"
#include "sections/alimentacion/elements/PersonajeAlimentacionMC.h"
#include "sections/hidratacion/JuegoHidratacionMC.h"
#include "sections/hidratacion/ui/TimerHidratacionMC.h"
#include "shell/Globals.h"
#include "shell/Main.h"
#include "shell/SectionNavigator.h"

namespace {

rt::Stage* stage() { return rt::Loop::exists() ? dynamic_cast<rt::Stage*>(rt::Loop::current().participant()) : nullptr; }

Main* mainClip() {
  rt::Stage* s = stage();
  if (!s) return nullptr;
  for (std::size_t i = 0; i < s->numChildren(); ++i) {
    if (auto* main = dynamic_cast<Main*>(s->getChildAt(i).get())) return main;
  }
  return nullptr;
}

SectionMC* currentSection() {
  Main* main = mainClip();
  return main && main->navigator ? main->navigator->currentSection.get() : nullptr;
}

template <class Game, class Section>
Game* gameOn() {
  auto* section = dynamic_cast<Section*>(currentSection());
  return section ? section->juego().get() : nullptr;
}

void press(rt::Point screen) {
  stage()->pointerDown(screen);
  stage()->pointerUp(screen);
}

rt::Point centreOf(const rt::DisplayObject& o) {
  const rt::Rect b = o.getBounds(nullptr);
  return {b.x + b.width / 2, b.y + b.height / 2};
}

rt::Connection frameWatch;
std::uint64_t framesWatched = 0;
double drawnScreens = 0;

// A catch is seen through before the next is tried.
constexpr std::uint64_t kTicksAfterCatch = 4;
std::uint64_t lastCatchTick = 0;

// What runs before each tick of a game moment; one at a time.
rt::Connection driver;

// Longer than the bonus eat of a full field, as in the native bench.
constexpr std::uint64_t kBonusTicks = 60;
std::size_t mostOnField = 0;

std::optional<std::vector<int>> runnerPlan;
std::size_t runnerNext = 0;

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE double benchTicks() { return rt::Loop::exists() ? double(rt::Loop::current().tickCount()) : 0; }

EMSCRIPTEN_KEEPALIVE double benchFrames() { return stage() ? double(stage()->framesPresented()) : 0; }

// The share of the screen each frame drew, summed over the frames presented since the watch began
// (benchWatchFrames): a frame draws only where something changed, when that is small.
EMSCRIPTEN_KEEPALIVE double benchDrawnScreens() { return drawnScreens; }

EMSCRIPTEN_KEEPALIVE void benchWatchFrames() {
  framesWatched = stage()->framesPresented();
  frameWatch = rt::Loop::current().connectTick([] {
    const rt::Stage& s = *stage();
    if (s.framesPresented() == framesWatched) return;
    framesWatched = s.framesPresented();
    drawnScreens += double(s.lastFrameRegion().area()) / (double(s.stageWidth()) * s.stageHeight());
  });
}

// The class of the screen on show once it has settled (nothing loading), else empty.
EMSCRIPTEN_KEEPALIVE const char* benchSettledScreen() {
  static std::string answer;
  SectionMC* section = currentSection();
  answer = section && !Globals::onProgress() ? typeid(*section).name() : "";
  return answer.c_str();
}

// `params`: the screen's parameters as JSON.
EMSCRIPTEN_KEEPALIVE void benchOpen(const char* section, const char* params) {
  Globals::openSection(section, Params::parse(params, nullptr, false));
}

// Straight into the games, without their instructions; the same randomness every run.
EMSCRIPTEN_KEEPALIVE void benchSkipInstructions() {
  AppData::SAPO_INSTRUCCIONES = true;
  AppData::HIDRATACION_INSTRUCCIONES = true;
  rt::Random::seed(2024);
}

// The feeding game at its fastest; then one catch when the tongue is free (a flying food made
// right and put in its way). The catches in a row so far; -1 when the game is not playing.
EMSCRIPTEN_KEEPALIVE int benchFeedingCatch() {
  auto* game = gameOn<JuegoAlimentacionMC, SectionJuegoAlimentacionMC>();
  if (!game || game->gameStatus != GameBaseMC::STATUS_PLAYING) return -1;
  game->setCurrentSpeed(JuegoAlimentacionMC::MAX_SPEED);
  const std::uint64_t now = rt::Loop::current().tickCount();
  if (now < lastCatchTick + kTicksAfterCatch || !game->personaje()->puedeDisparar()) return int(game->continuas());
  lastCatchTick = now;
  for (const auto& food : game->alimentos()) {
    if (food->status != AlimentoAlimentacionMC::STATUS_VOLANDO) continue;
    food->correcto = true;
    const rt::Point target{512, (AlimentoAlimentacionMC::TOP_MARGIN + AlimentoAlimentacionMC::BOTTOM_MARGIN) / 2};
    food->setPosition(target.x - 3 * food->speedX(), target.y);
    press(game->localToGlobal(target));
    break;
  }
  return int(game->continuas());
}

// From now on, the bonus refilled and pressed again each time its eating is over.
EMSCRIPTEN_KEEPALIVE void benchFeedingBusiest() {
  mostOnField = 0;
  driver = rt::Loop::current().connectTick([] {
    auto* game = gameOn<JuegoAlimentacionMC, SectionJuegoAlimentacionMC>();
    if (!game) return;
    if (rt::Loop::current().tickCount() % kBonusTicks == 0) {
      game->setRacha(JuegoAlimentacionMC::MAX_RACHA);
      press(centreOf(*game->bonus()));
    }
    mostOnField = std::max(mostOnField, game->alimentos().size() + game->animaciones().size());
  });
}

// The most foods and clips on the field at once; -1 when the game is no longer playing.
EMSCRIPTEN_KEEPALIVE int benchFeedingOnField() {
  auto* game = gameOn<JuegoAlimentacionMC, SectionJuegoAlimentacionMC>();
  return game && game->gameStatus == GameBaseMC::STATUS_PLAYING ? int(mostOnField) : -1;
}

// The runner played on the presses planned from the level's data (once its screen has made the
// game), each before the tick it is planned for; a level that cannot be won is played without.
EMSCRIPTEN_KEEPALIVE void benchRunnerPlay() {
  runnerPlan.reset();
  runnerNext = 0;
  driver = rt::Loop::current().connectTick([] {
    auto* game = gameOn<JuegoHidratacionMC, SectionJuegoHidratacionMC>();
    if (!game) return;
    if (!runnerPlan) runnerPlan = runnertest::RunPlanner().plan().value_or(std::vector<int>{});
    if (game->gameStatus != GameBaseMC::STATUS_PLAYING) return;
    const auto count = static_cast<int>(game->timer()->currentCount());
    if (runnerNext < runnerPlan->size() && (*runnerPlan)[runnerNext] == count + 1) {
      game->onPress();
      ++runnerNext;
    }
  });
}

// The runner's frame count, -1 once its game is over (or not on show).
EMSCRIPTEN_KEEPALIVE int benchRunnerFrame() {
  auto* game = gameOn<JuegoHidratacionMC, SectionJuegoHidratacionMC>();
  if (!game) return -1;
  const bool on = game->gameStatus == GameBaseMC::STATUS_PLAYING || game->gameStatus == GameBaseMC::STATUS_ENDING;
  return on ? static_cast<int>(game->timer()->currentCount()) : -1;
}

// 1 when the runner was won.
EMSCRIPTEN_KEEPALIVE int benchRunnerWon() {
  auto* game = gameOn<JuegoHidratacionMC, SectionJuegoHidratacionMC>();
  return game && game->won() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void benchStop() { driver = {}; }

}  // extern "C"
