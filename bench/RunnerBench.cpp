// The runner played headless from start to win with the built package, on frames planned from
// the level's data. Each renderer and window size runs in a process of its own and prints, as the
// screen walk does, the CPU per tick of the game's thread and of the rest of the process (the
// driver's rasteriser threads), the two as a share of one core at the tick rate, the frames
// presented per second and the longest tick: over the busiest stretch (the 60 ticks with the most
// elements in view), over the whole game, and over that stretch again with nothing drawn (the game
// and the display tree alone); then that stretch in turns with and without each of the renderer's
// shortcuts.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "hidratacion/RunPlanner.h"
#include "managers/AssetManager.h"
#include "managers/SoundManager.h"
#include "runtime/FontRegistry.h"
#include "runtime/RenderContext.h"
#include "runtime/Storage.h"
#include "sections/hidratacion/JuegoHidratacionMC.h"
#include "shell/ApplicationClasses.h"
#include "shell/Globals.h"
#include "support/BenchProcess.h"
#include "support/HeadlessStage.h"
#include "support/ShortcutComparison.h"
#include "support/TickMeter.h"

namespace {

constexpr std::size_t kStretch = 60;
constexpr int kShortcutRounds = 5;

// The level's game on the stage, laid out as the application lays out its layers.
class Runner {
 public:
  explicit Runner(testsupport::HeadlessStage& h) : h_(h) {
    const double w = h.stage().stageWidth(), hh = h.stage().stageHeight();
    const double s = std::max(w / 1024.0, hh / 768.0);
    Globals::APP_WIDTH = 1024 - (1024 * s - w) / s;
    Globals::APP_HEIGHT = 768 - (768 * s - hh) / s;
    design_->setScale(s);
    design_->setPosition((w - 1024 * s) / 2, (hh - 768 * s) / 2);
    h.stage().addChild(design_);
    auto fondo = AssetManager::getMovieClip("juego2_fondo_mc", AssetManager::MACRO2_ASSETS);
    game_ = std::dynamic_pointer_cast<JuegoHidratacionMC>(
        AssetManager::getMovieClip("juego2_juego_mc", AssetManager::MACRO2_ASSETS));
    const double y = Globals::DEFAULT_HEIGHT / 2 + Globals::APP_HEIGHT / 2 - Globals::DEFAULT_HEIGHT;
    fondo->setY(y);
    game_->setY(y);
    design_->addChild(fondo);
    design_->addChild(game_);
    game_->init();
    game_->startGame();
  }
  ~Runner() {
    game_.reset();
    design_->removeFromParent();
    SoundManager::reset();
  }
  Runner(const Runner&) = delete;
  Runner& operator=(const Runner&) = delete;

  bool playing() const {
    return game_->gameStatus == GameBaseMC::STATUS_PLAYING || game_->gameStatus == GameBaseMC::STATUS_ENDING;
  }
  // Presses when the plan says so; before each tick.
  void pressIfPlanned(const std::vector<int>& plan) {
    if (next_ < plan.size() && plan[next_] == static_cast<int>(game_->timer()->currentCount()) + 1) {
      game_->onPress();
      ++next_;
    }
  }
  std::size_t inView() const { return game_->currentElements().size(); }
  bool won() const { return game_->won(); }
  double puntos() const { return game_->puntos(); }

 private:
  testsupport::HeadlessStage& h_;
  std::shared_ptr<rt::Container> design_ = std::make_shared<rt::Container>();
  std::shared_ptr<JuegoHidratacionMC> game_;
  std::size_t next_ = 0;
};

void loadPackage(testsupport::HeadlessStage& h) {
  AssetManager::loadAssets(AssetManager::MACRO2_ASSETS);
  while (!AssetManager::isAssetLoaded(AssetManager::MACRO2_ASSETS)) {
    h.tick();
    std::this_thread::yield();  // the package worker decodes in real time
  }
}

// How many elements each tick of a whole game shows, played with nothing drawn.
std::vector<std::size_t> elementsInView(testsupport::HeadlessStage& h, const std::vector<int>& plan) {
  testsupport::WithoutDrawing logicOnly(h);
  Runner runner(h);
  std::vector<std::size_t> inView;
  while (runner.playing()) {
    runner.pressIfPlanned(plan);
    h.tick();
    inView.push_back(runner.inView());
  }
  return inView;
}

// The first `ticks` ticks of a game, pressed as planned.
void playUndrawn(testsupport::HeadlessStage& h, Runner& runner, const std::vector<int>& plan, std::size_t ticks) {
  for (std::size_t i = 0; i < ticks; ++i) {
    runner.pressIfPlanned(plan);
    h.tick();
  }
}

// Where the busiest stretch begins: the window of ticks with the most elements in view.
std::size_t busiest(const std::vector<std::size_t>& inView) {
  std::size_t best = 0, bestSum = 0;
  for (std::size_t i = 0; i + kStretch <= inView.size(); ++i) {
    std::size_t sum = 0;
    for (std::size_t k = i; k < i + kStretch; ++k) sum += inView[k];
    if (sum > bestSum) {
      bestSum = sum;
      best = i;
    }
  }
  return best;
}

int measure(int width, int height, const std::string& renderer) {
  testsupport::HeadlessStage h(width, height, 30, renderer == "software");
  std::printf("%d x %d, %s renderer (%s), %s\n", width, height, renderer.c_str(), h.rendererName().c_str(),
              bench::drawnOn().c_str());
  AssetManager::init();
  ApplicationClasses::bind(AssetManager::library().classes());
  loadPackage(h);
  HidratacionAssets::init();
  const auto plan = runnertest::RunPlanner().plan();
  if (!plan) {
    std::printf("  the level cannot be won with the package's pictures\n");
    return 1;
  }
  const std::vector<std::size_t> inView = elementsInView(h, *plan);
  if (inView.size() < kStretch) {
    std::printf("  the game is shorter than the stretch\n");
    return 1;
  }
  const std::size_t from = busiest(inView);
  const auto first = inView.begin() + static_cast<std::ptrdiff_t>(from);
  const std::size_t mostInView = *std::max_element(first, first + kStretch);
  const std::string stretch = "busiest, ticks " + std::to_string(from + 1) + "-" + std::to_string(from + kStretch) + " (" +
                              std::to_string(mostInView) + " in view)";

  bench::TickMeter meter(h);
  std::size_t ticks = 0;
  bool won = false;
  double puntos = 0;
  {
    Runner runner(h);
    const bench::TickMeter::Mark whole = meter.mark();
    bench::TickMeter::Mark busy;
    while (runner.playing()) {
      if (ticks == from) busy = meter.mark();
      runner.pressIfPlanned(*plan);
      meter.tick();
      if (++ticks == from + kStretch) meter.addRow(stretch, busy);
    }
    meter.addRow("whole game (" + std::to_string(ticks) + " ticks)", whole);
    won = runner.won();
    puntos = runner.puntos();
  }
  {
    testsupport::WithoutDrawing logicOnly(h);
    Runner runner(h);
    playUndrawn(h, runner, *plan, from);
    meter.measure("  the same, nothing drawn", static_cast<int>(kStretch), [&](int) { runner.pressIfPlanned(*plan); });
  }
  meter.print();
  if (rt::RenderContext* context = h.stage().renderContext()) {
    // The game played again for each turn: undrawn up to a stretch before the busiest, drawn from
    // there (the picture textures remade), and the busiest stretch measured.
    const std::size_t warmFrom = from > kStretch ? from - kStretch : 0;
    bench::ShortcutComparison shortcuts(*context);
    shortcuts.run(kShortcutRounds, [&] {
      Runner runner(h);
      {
        testsupport::WithoutDrawing logicOnly(h);
        playUndrawn(h, runner, *plan, warmFrom);
      }
      const auto drawTicks = [&](std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
          runner.pressIfPlanned(*plan);
          meter.tick();
        }
      };
      drawTicks(from - warmFrom);
      const bench::TickMeter::Mark since = meter.mark();
      drawTicks(kStretch);
      return meter.cpuMsPerTickSince(since);
    });
    shortcuts.print("busiest stretch");
  }
  std::printf("  %s, %.0f points, %zu presses; the same game with nothing drawn: %zu ticks\n", won ? "won" : "lost",
              puntos, plan->size(), inView.size());
  std::printf("  the game alone, without the application: resident %.1f MB, peak %.1f MB\n", bench::statusMb("VmRSS"),
              bench::statusMb("VmHWM"));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  bench::benchEnvironment();
  rt::Storage::redirectInstallFolder(PACKAGES_DIR);
  rt::FontRegistry::shared().addFile("Andika", false, "/usr/share/fonts/truetype/andika/Andika-Regular.ttf");
  if (argc == 4) return measure(std::atoi(argv[1]), std::atoi(argv[2]), argv[3]);
  std::printf("runner, start to win on planned presses; busiest stretch: the %zu ticks with the most elements in view\n",
              kStretch);
  return bench::runEachInOwnProcess(argv[0], {"1024 768 gpu", "1920 1080 gpu", "1024 768 software", "1920 1080 software"})
             ? 0
             : 1;
}
