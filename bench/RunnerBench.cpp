// The runner played headless from start to win with the built package, on frames planned from
// the level's data, at 1024 x 768 and 1920 x 1080. Prints milliseconds per tick over its busiest
// stretch (the 60 ticks with the most elements in view) and over the whole game, and the share
// of our own code: the same ticks with nothing drawn (the game and the display tree's update),
// and the CPU of the loop's thread against the whole process (the software GL's rasteriser
// threads are the rest).
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "hidratacion/RunPlanner.h"
#include "managers/AssetManager.h"
#include "managers/SoundManager.h"
#include "runtime/Display.h"
#include "runtime/FontRegistry.h"
#include "runtime/Loop.h"
#include "runtime/Stage.h"
#include "runtime/Storage.h"
#include "sections/hidratacion/JuegoHidratacionMC.h"
#include "shell/ApplicationClasses.h"
#include "shell/Globals.h"
#include "support/BenchProcess.h"

namespace {

constexpr std::size_t kStretch = 60;

struct Tick {
  double wallMs, threadMs, processMs;
  std::size_t inView;
};

struct Run {
  std::vector<Tick> ticks;
  std::string renderer;
  double puntos = 0;
  bool won = false;
};

// One game from start to end; `draw` false plays it without a display.
Run play(int width, int height, bool draw, const std::vector<int>& plan) {
  Run run;
  rt::DisplayOptions options;
  options.fullscreen = false;
  options.windowWidth = width;
  options.windowHeight = height;
  auto display = draw ? rt::Display::open(options) : nullptr;
  run.renderer = display ? display->rendererName() : "none";
  rt::ManualClock clock;
  rt::Loop loop(clock, 30);
  auto stage = std::make_shared<rt::Stage>();
  if (display) {
    stage->setDisplay(display.get());
  } else {
    stage->setSize(width, height);
  }
  loop.setParticipant(stage.get());

  // The design area covers the display, as the application lays out its layers.
  const double s = std::max(width / 1024.0, height / 768.0);
  Globals::APP_WIDTH = 1024 - (1024 * s - width) / s;
  Globals::APP_HEIGHT = 768 - (768 * s - height) / s;
  AssetManager::reset();
  AssetManager::init();
  ApplicationClasses::bind(AssetManager::library().classes());
  AssetManager::loadAssets(AssetManager::MACRO2_ASSETS);
  while (!AssetManager::isAssetLoaded(AssetManager::MACRO2_ASSETS)) {
    clock.advance(loop.tickMs());
    loop.tick();
    std::this_thread::yield();
  }
  auto design = std::make_shared<rt::Container>();
  design->setScale(s);
  design->setPosition((width - 1024 * s) / 2, (height - 768 * s) / 2);
  stage->addChild(design);
  auto fondo = AssetManager::getMovieClip("juego2_fondo_mc", AssetManager::MACRO2_ASSETS);
  auto game = std::dynamic_pointer_cast<JuegoHidratacionMC>(
      AssetManager::getMovieClip("juego2_juego_mc", AssetManager::MACRO2_ASSETS));
  const double y = Globals::DEFAULT_HEIGHT / 2 + Globals::APP_HEIGHT / 2 - Globals::DEFAULT_HEIGHT;
  fondo->setY(y);
  game->setY(y);
  design->addChild(fondo);
  design->addChild(game);
  game->init();
  game->startGame();

  std::size_t next = 0;
  while (game->gameStatus == GameBaseMC::STATUS_PLAYING || game->gameStatus == GameBaseMC::STATUS_ENDING) {
    if (next < plan.size() && plan[next] == static_cast<int>(game->timer()->currentCount()) + 1) {
      game->onPress();
      ++next;
    }
    clock.advance(loop.tickMs());
    const double t0 = bench::threadCpuMs(), p0 = bench::processCpuMs();
    const auto w0 = std::chrono::steady_clock::now();
    loop.tick();
    if (display) {
      // Waits until the frame is really drawn, so a queued GPU frame does not look free.
      Uint32 pixel = 0;
      const SDL_Rect one{0, 0, 1, 1};
      SDL_RenderReadPixels(display->renderer(), &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    }
    const double wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - w0).count();
    run.ticks.push_back({wall, bench::threadCpuMs() - t0, bench::processCpuMs() - p0,
                         game->currentElements().size()});
  }
  run.puntos = game->puntos();
  run.won = game->won();
  game.reset();
  stage->removeChildren();
  SoundManager::reset();
  loop.setParticipant(nullptr);
  stage->setDisplay(nullptr);
  return run;
}

// Where the busiest stretch begins: the window of ticks with the most elements in view.
std::size_t busiest(const Run& run) {
  std::size_t best = 0, bestSum = 0;
  for (std::size_t i = 0; i + kStretch <= run.ticks.size(); ++i) {
    std::size_t sum = 0;
    for (std::size_t k = i; k < i + kStretch; ++k) sum += run.ticks[k].inView;
    if (sum > bestSum) {
      bestSum = sum;
      best = i;
    }
  }
  return best;
}

template <class F>
double mean(const Run& run, std::size_t from, std::size_t count, F field) {
  double sum = 0;
  for (std::size_t k = from; k < from + count; ++k) sum += field(run.ticks[k]);
  return sum / static_cast<double>(count);
}

}  // namespace

int main() {
  bench::headlessEnvironment();
  rt::Storage::redirectInstallFolder(PACKAGES_DIR);
  rt::FontRegistry::shared().addFile("Andika", false, "/usr/share/fonts/truetype/andika/Andika-Regular.ttf");

  // The plan needs the package's picture sizes: one game's worth of them.
  std::vector<int> plan;
  {
    rt::ManualClock clock;
    rt::Loop loop(clock, 30);
    AssetManager::init();
    AssetManager::loadAssets(AssetManager::MACRO2_ASSETS);
    while (!AssetManager::isAssetLoaded(AssetManager::MACRO2_ASSETS)) {
      clock.advance(loop.tickMs());
      loop.tick();
      std::this_thread::yield();
    }
    HidratacionAssets::init();
    auto planned = runnertest::RunPlanner().plan();
    if (!planned) {
      std::printf("the level cannot be won with the package's pictures\n");
      return 1;
    }
    plan = *planned;
  }

  std::printf("runner, start to win (%zu presses); busiest stretch: the %zu ticks with the most elements in view\n",
              plan.size(), kStretch);
  for (auto [w, h] : {std::pair{1024, 768}, std::pair{1920, 1080}}) {
    const Run drawn = play(w, h, true, plan);
    const Run logic = play(w, h, false, plan);
    if (drawn.ticks.size() < kStretch || logic.ticks.size() != drawn.ticks.size()) {
      std::printf("%4d x %-4d  run too short or not repeatable\n", w, h);
      continue;
    }
    const std::size_t from = busiest(drawn);
    const auto wall = [](const Tick& t) { return t.wallMs; };
    const auto thread = [](const Tick& t) { return t.threadMs; };
    const auto process = [](const Tick& t) { return t.processMs; };
    const auto inView = [](const Tick& t) { return static_cast<double>(t.inView); };
    const double busyWall = mean(drawn, from, kStretch, wall);
    const double busyLogic = mean(logic, from, kStretch, wall);
    double worst = 0;
    for (const auto& t : drawn.ticks) worst = std::max(worst, t.wallMs);
    std::printf("%4d x %-4d  %-9s  busiest (ticks %zu-%zu, %.0f in view): %.3f ms/tick, our code (no drawing) %.3f ms "
                "(%.0f %%); loop thread CPU %.3f ms of process CPU %.3f ms\n",
                w, h, drawn.renderer.c_str(), from + 1, from + kStretch, mean(drawn, from, kStretch, inView), busyWall,
                busyLogic, 100 * busyLogic / busyWall, mean(drawn, from, kStretch, thread),
                mean(drawn, from, kStretch, process));
    std::printf("             whole game (%zu ticks): %.3f ms/tick, our code %.3f ms; longest tick %.3f ms; %s, %.0f points\n",
                drawn.ticks.size(), mean(drawn, 0, drawn.ticks.size(), wall), mean(logic, 0, logic.ticks.size(), wall),
                worst, drawn.won ? "won" : "lost", drawn.puntos);
  }
  return 0;
}
