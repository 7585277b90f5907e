// The feeding game's busiest moment, headless through the real screen: the last level, the field
// as full as it gets, a bonus swallowing everything as soon as the last one is over and the
// praise clips of its catches playing. Each renderer and window size runs in a process of its own
// and prints, as the screen walk does, the CPU per tick of the game's thread and of the rest of
// the process (the driver's rasteriser threads), the two as a share of one core at the tick rate,
// the frames presented per second and the longest tick; then the same moment with nothing drawn
// (the game and the display tree alone); then the moment in turns with and without each of the
// renderer's shortcuts; then the memory held after several games.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "data/AppData.h"
#include "runtime/Random.h"
#include "runtime/RenderContext.h"
#include "support/BenchApp.h"
#include "support/BenchProcess.h"
#include "support/ShortcutComparison.h"
#include "support/TickMeter.h"
#include "sections/SectionJuegoAlimentacionMC.h"
#include "sections/SectionMacro1MC.h"
#include "sections/SectionMundoMC.h"
#include "sections/alimentacion/JuegoAlimentacionMC.h"
#include "sections/alimentacion/elements/AlimentoAlimentacionMC.h"
#include "sections/alimentacion/elements/BonusAlimentacionMC.h"
#include "sections/alimentacion/elements/PersonajeAlimentacionMC.h"
#include "shell/Globals.h"
#include "shell/Main.h"
#include "shell/SectionNavigator.h"
#include "support/HeadlessStage.h"

namespace {

constexpr int kWarmupTicks = 60;
constexpr int kMeasuredTicks = 300;
// The comparison of the renderer's shortcuts: turns of a bonus's worth of ticks to warm up (the
// picture textures remade) and two bonuses' worth measured, in rounds.
constexpr int kTurnWarmupTicks = 60;
constexpr int kTurnTicks = 120;
constexpr int kShortcutRounds = 5;
// Games played in all, for the memory they leave behind.
constexpr int kGames = 10;

class Busiest {
 public:
  Busiest(int width, int height, bool softwareRenderer) : app_(width, height, softwareRenderer) { app_.start(); }

  bool setUp() {
    if (!open("inicio") || !open("mundo") || !open("macro1")) return false;
    AppData::SAPO_INSTRUCCIONES = true;
    rt::Random::seed(2024);
    if (!open("juegoAlimentacion")) return false;
    game().setCurrentSpeed(JuegoAlimentacionMC::MAX_SPEED);
    // Five catches in a row, so every food the bonus swallows shows a praise.
    while (game().continuas() < 5 && game().gameStatus == "playing") catchOne();
    h_.tick(120);  // the last level's foods fill the field
    return game().gameStatus == "playing";
  }

  // Before each tick of the busiest moment: the bonus refilled and pressed again once its eating
  // is over.
  void beforeTick() {
    if (ticks_++ % kBonusTicks == 0) {
      game().setRacha(JuegoAlimentacionMC::MAX_RACHA);
      press(centreOf(*game().bonus()));
    }
    onField_ = std::max(onField_, game().alimentos().size() + game().animaciones().size());
  }
  // A game after the one before, on a new game screen as playing again makes one: ten catches
  // and a few seconds of play.
  bool playAnotherGame() {
    if (!open("juegoAlimentacion")) return false;
    for (int i = 0; i < 10 && game().gameStatus == "playing"; ++i) catchOne();
    h_.tick(90);
    return true;
  }
  // The most foods and clips on the field at once so far.
  std::size_t mostOnField() const { return onField_; }
  testsupport::HeadlessStage& headless() { return h_; }

 private:
  JuegoAlimentacionMC& game() { return *app_.main().navigator->currentSection->child<JuegoAlimentacionMC>("juego_mc"); }

  bool open(const char* name) {
    auto* before = app_.main().navigator->currentSection.get();
    if (std::string(name) != "inicio") Globals::openSection(name);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (app_.main().navigator->currentSection.get() == before || !app_.main().navigator->currentSection || Globals::onProgress()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      h_.tick();
      std::this_thread::yield();  // the package worker decodes in real time
    }
    return true;
  }

  static rt::Point centreOf(const rt::DisplayObject& o) {
    const rt::Rect b = o.getBounds(nullptr);
    return {b.x + b.width / 2, b.y + b.height / 2};
  }
  void press(rt::Point screen) {
    h_.stage().pointerDown(screen);
    h_.stage().pointerUp(screen);
  }

  void catchOne() {
    for (int i = 0; i < 200 && !game().personaje()->puedeDisparar(); ++i) h_.tick();
    for (const auto& f : game().alimentos()) {
      if (f->status != "volando") continue;
      f->correcto = true;
      const rt::Point target{512, (AlimentoAlimentacionMC::TOP_MARGIN + AlimentoAlimentacionMC::BOTTOM_MARGIN) / 2};
      f->setPosition(target.x - 3 * f->speedX(), target.y);
      press(game().localToGlobal(target));
      break;
    }
    h_.tick(4);
  }

  bench::BenchApp app_;
  testsupport::HeadlessStage& h_ = app_.headless();
  // Longer than the bonus eat of a full field, and than ten catches take.
  static constexpr int kBonusTicks = 60;
  int ticks_ = 0;
  std::size_t onField_ = 0;
};

int measure(int width, int height, const std::string& renderer) {
  Busiest scene(width, height, renderer == "software");
  std::printf("%d x %d, %s renderer (%s), %s\n", width, height, renderer.c_str(), scene.headless().rendererName().c_str(),
              bench::drawnOn().c_str());
  if (!scene.setUp()) {
    std::printf("  the game was not reached\n");
    return 1;
  }
  bench::TickMeter meter(scene.headless());
  const auto each = [&](int) { scene.beforeTick(); };
  for (int i = 0; i < kWarmupTicks; ++i) {
    each(i);
    meter.tick();
  }
  meter.measure("busiest moment (level 10, bonus)", kMeasuredTicks, each);
  {
    testsupport::WithoutDrawing logicOnly(scene.headless());
    meter.measure("  the same, nothing drawn", kMeasuredTicks, each);
  }
  meter.print();
  if (rt::RenderContext* context = scene.headless().stage().renderContext()) {
    bench::ShortcutComparison shortcuts(*context);
    shortcuts.run(kShortcutRounds, [&] {
      for (int i = 0; i < kTurnWarmupTicks; ++i) {
        each(i);
        meter.tick();
      }
      const bench::TickMeter::Mark since = meter.mark();
      for (int i = 0; i < kTurnTicks; ++i) {
        each(i);
        meter.tick();
      }
      return meter.cpuMsPerTickSince(since);
    });
    shortcuts.print("busiest moment");
  }
  std::printf("  up to %zu foods and clips on the field; resident %.1f MB, peak %.1f MB\n", scene.mostOnField(),
              bench::statusMb("VmRSS"), bench::statusMb("VmHWM"));
  for (int game = 2; game <= kGames; ++game) {
    if (!scene.playAnotherGame()) {
      std::printf("  game %d was not reached\n", game);
      return 1;
    }
  }
  std::printf("  after %d games: resident %.1f MB, peak %.1f MB\n    %s\n", kGames, bench::statusMb("VmRSS"),
              bench::statusMb("VmHWM"), bench::memoryHolders().c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  bench::benchEnvironment();
  if (argc == 4) return measure(std::atoi(argv[1]), std::atoi(argv[2]), argv[3]);
  std::printf("feeding game, busiest moment (level 10, a bonus every 60 ticks, its praises playing); %d ticks\n", kMeasuredTicks);
  return bench::runEachInOwnProcess(argv[0], {"1024 768 gpu", "1920 1080 gpu", "1024 768 software", "1920 1080 software"})
             ? 0
             : 1;
}
