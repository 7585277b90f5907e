// The feeding game's busiest moment, headless through the real screen: the last level, the field
// as full as it gets, a bonus swallowing everything as soon as the last one is over and the
// praise clips of its catches playing.
// Prints milliseconds per tick (update and render) at 1024 x 768 and 1920 x 1080, the CPU of the
// game's own thread per tick against the whole process's (the rest is the graphics driver's
// rasteriser threads), and the update alone, with no display.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "data/AppData.h"
#include "runtime/Random.h"
#include "support/BenchApp.h"
#include "support/BenchProcess.h"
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

class Busiest {
 public:
  Busiest(int width, int height) : app_(width, height) { app_.start(); }

  bool setUp() {
    if (!open("inicio") || !open("mundo") || !open("macro1")) return false;
    AppData::SAPO_INSTRUCCIONES = true;
    rt::Random::seed(2024);
    if (!open("juegoAlimentacion")) return false;
    game().setCurrentSpeed(JuegoAlimentacionMC::MAX_SPEED);
    // Five catches in a row, so every food the bonus swallows shows a praise.
    while (game().continuas() < 5 && game().gameStatus == "playing") catchOne();
    for (int i = 0; i < 120; ++i) tick();  // the last level's foods fill the field
    return game().gameStatus == "playing";
  }

  // One tick of the busiest moment: the bonus refilled and pressed again once its eating is over.
  void tick() {
    if (bonus_ && ticks_++ % kBonusTicks == 0) {
      game().setRacha(JuegoAlimentacionMC::MAX_RACHA);
      press(centreOf(*game().bonus()));
    }
    h_.tick();
  }
  void startBonus() { bonus_ = true; }

  void detachDisplay() {
    const int w = h_.stage().stageWidth(), hh = h_.stage().stageHeight();
    h_.stage().setDisplay(nullptr);
    h_.stage().setSize(w, hh);
  }
  void readBack() {
    if (!h_.display()) return;
    Uint32 pixel = 0;
    const SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(h_.display()->renderer(), &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
  }
  std::size_t onField() { return game().alimentos().size() + game().animaciones().size(); }
  std::string renderer() const { return h_.rendererName(); }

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
  bool bonus_ = false;
  int ticks_ = 0;
};

int measure(int width, int height, bool render) {
  Busiest scene(width, height);
  if (!scene.setUp()) {
    std::printf("%4d x %-4d  the game was not reached\n", width, height);
    return 1;
  }
  if (!render) scene.detachDisplay();
  scene.startBonus();
  std::size_t items = 0;
  for (int i = 0; i < kWarmupTicks; ++i) scene.tick();
  const double thread0 = bench::threadCpuMs(), process0 = bench::processCpuMs();
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kMeasuredTicks; ++i) {
    scene.tick();
    scene.readBack();  // waits until the frame is really drawn
    items = std::max(items, scene.onField());
  }
  const double wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  const double ours = bench::threadCpuMs() - thread0, all = bench::processCpuMs() - process0;
  std::printf("%4d x %-4d  %-9s  %7.3f ms/tick   CPU per tick: game thread %.3f ms of %.3f ms (%.0f %%)   up to %zu foods and clips\n",
              width, height, render ? scene.renderer().c_str() : "no display", wall / kMeasuredTicks,
              ours / kMeasuredTicks, all / kMeasuredTicks, all > 0 ? 100 * ours / all : 0, items);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  bench::headlessEnvironment();
  if (argc == 4) return measure(std::atoi(argv[1]), std::atoi(argv[2]), std::string(argv[3]) == "render");
  std::printf("feeding game, busiest moment (level 10, a bonus every 60 ticks, its praises playing); %d ticks\n", kMeasuredTicks);
  return bench::runEachInOwnProcess(argv[0], {"1024 768 render", "1920 1080 render", "1024 768 update"}) ? 0 : 1;
}
