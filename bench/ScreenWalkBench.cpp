// The real application walked headless through its screens, with the packages as built: start
// screen, world map, each topic screen, its owl's house and content window, its game and trivia.
// Prints how long after the process started (as the kernel records it) the window and renderer
// were open and the first frame (the loading screen) was presented; then, at each step, the
// resident set (VmRSS), the longest tick since the step before (a screen change lies in it), the
// loop thread's CPU in its busiest tick, and the pictures decoded on the loop; the peak (VmHWM) at
// the end. Each renderer and window
// size runs in a process of its own, so every peak is its own; the first memory line of each is
// the bare process with its window open, what the driver costs before the game holds anything.
// On each screen at rest, and over the content window's page turns, it prints the CPU per tick
// of the game's thread and of the rest of the process (the driver's rasteriser threads), that
// as a share of one core at the tick rate, the frames presented per second, the share of the
// screen each frame drew on average (frames drawn only where something changed draw less than
// all of it) and the longest tick.
// `screen_walk_bench shares` instead prints what frames drawn over part of the owl's house cost
// against whole frames, by the share of the screen they cover, which sets where a change is drawn
// as a whole frame instead; and what drawing a frame as several rectangles costs besides their
// pixels.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include <time.h>
#include <unistd.h>

#include "windows/OrvanWindowMC.h"
#include "runtime/Picture.h"
#include "runtime/RenderContext.h"
#include "runtime/ScreenBuffer.h"
#include "sections/SectionCasaBuhoMC.h"
#include "data/AppData.h"
#include "sections/SectionInicioMC.h"
#include "sections/SectionJuegoAlimentacionMC.h"
#include "sections/SectionJuegoHidratacionMC.h"
#include "sections/SectionMacro1MC.h"
#include "sections/SectionMacro2MC.h"
#include "sections/SectionMundoMC.h"
#include "sections/SectionTriviaMC.h"
#include "shell/Globals.h"
#include "shell/Main.h"
#include "shell/SectionNavigator.h"
#include "support/BenchApp.h"
#include "support/BenchProcess.h"
#include "support/TickMeter.h"

namespace {

// Milliseconds since the kernel started this process: its start time in /proc/self/stat (clock
// ticks since boot, field 22) against the boot-time clock, so exec and library loading count too.
double msSinceProcessStart() {
  std::ifstream in("/proc/self/stat");
  const std::string stat{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const auto afterName = stat.rfind(')');  // the command name may hold spaces
  if (afterName == std::string::npos) return -1;
  std::istringstream fields(stat.substr(afterName + 2));
  std::string field;
  for (int i = 3; i <= 22 && fields >> field; ++i) {
  }
  const double startSeconds = std::strtod(field.c_str(), nullptr) / static_cast<double>(sysconf(_SC_CLK_TCK));
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  return (static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9 - startSeconds) * 1000;
}

// Ticks measured on each screen at rest.
constexpr int kRestTicks = 240;  // eight seconds: a whole cycle of every looping clip (the owl breathes once in eight)

class Walk {
 public:
  // `renderer`: "gpu", "software", or "auto" (the game's default: the GPU unless GL is a software
  // rasteriser).
  Walk(int width, int height, const std::string& renderer)
      : app_(width, height, renderer == "software", renderer == "auto") {
    const double displayOpen = msSinceProcessStart();
    std::printf("  %-40s %9s %11s %14s %12s %8s\n", "", "resident", "textures", "longest tick", "loop CPU", "decodes");
    report("window open, nothing loaded");
    app_.start();
    tick();
    reportStartup(displayOpen, msSinceProcessStart());
  }

  void measureAtRest(const char* step) {
    meter_.measure(step, kRestTicks, [](int) {});
  }
  // Five pages turned by their arrow, a second each.
  void measurePageTurns(const char* step, const rt::DisplayObject& next) {
    meter_.measure(step, 5 * kTicksPerPage, [&](int i) {
      if (i % kTicksPerPage == 0) tapAt(next);
    });
  }
  // The owl's pages of the screen on show.
  void owlPageTurns(const char* step) {
    Main& main = app_.main();
    if (auto next = main.navigator->currentSection ? main.navigator->currentSection->findByPath("content_mc/btnNext_mc") : nullptr) {
      measurePageTurns(step, *next);
    }
  }

  // The figures measured so far, as a table.
  void printCpu() const { meter_.print(); }

  // Ticks until the screen of class T is on show and settled, then lets its animations run.
  template <class T>
  bool reach(const char* step) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!(dynamic_cast<T*>(app_.main().navigator->currentSection.get()) && !Globals::onProgress())) {
      if (std::chrono::steady_clock::now() > deadline) {
        std::printf("  %s: not reached\n", step);
        return false;
      }
      tick();
      std::this_thread::yield();  // the package worker decodes in real time
    }
    tick(60);
    report(step);
    measureAtRest(step);
    return true;
  }

  // The resident set now, and the longest tick, the loop's busiest and the decodes on the loop since
  // the last report.
  void report(const char* step) {
    const rt::RenderContext* context = h_.stage().renderContext();
    const double textureMb = context ? double(context->textureBytes()) / (1024 * 1024) : 0;
    std::printf("  %-40s %6.1f MB %8.1f MB %11.1f ms %9.1f ms %8llu\n", step, bench::statusMb("VmRSS"), textureMb, longestTickMs_,
                busiestTickCpuMs_, static_cast<unsigned long long>(rt::Picture::decodesOnDemand() - decodesReported_));
    std::printf("  %-40s %s\n", "", bench::memoryHolders().c_str());

    std::fflush(stdout);
    longestTickMs_ = 0;
    busiestTickCpuMs_ = 0;
    decodesReported_ = rt::Picture::decodesOnDemand();
  }

  void reportStartup(double displayOpen, double firstFrame) {
    const std::string gl = h_.display() ? h_.display()->glRenderer() : "";
    std::printf("  %-40s %9.1f ms (%s%s%s)\n", "window and renderer open", displayOpen, h_.rendererName().c_str(),
                gl.empty() ? "" : ", GL: ", gl.c_str());
    std::printf("  %-40s %9.1f ms (%s)\n", "first frame presented", firstFrame, h_.rendererName().c_str());
    std::printf("  (both from the process's start as the kernel records it, %ld ms steps)\n", 1000 / sysconf(_SC_CLK_TCK));
  }

  void tap(const char* path) {
    Main& main = app_.main();
    if (auto object = main.navigator->currentSection ? main.navigator->currentSection->findByPath(path) : nullptr) tapAt(*object);
  }

  void tapAt(const rt::DisplayObject& object) {
    const rt::Rect b = object.getBounds(nullptr);
    const rt::Point centre{b.x + b.width / 2, b.y + b.height / 2};
    h_.stage().pointerDown(centre);
    h_.stage().pointerUp(centre);
  }

  // Closes the windows open over the screen (the end of a game), as the child does before going on.
  void closeWindows() {
    const std::vector<rt::DisplayObjectPtr> open = app_.main().windowsHolder_mc->children();
    for (const auto& child : open) {
      if (auto window = std::dynamic_pointer_cast<OrvanWindowMC>(child)) window->close();
    }
    tick(30);
  }

  // Opens the content window and turns each of its pages once.
  void contentWindow(const char* step) {
    tap("btnContenido_mc");
    tick(60);
    auto window = std::dynamic_pointer_cast<OrvanWindowMC>(app_.main().windowsHolder_mc->getChildAt(0));
    if (!window) return;
    measureAtRest(step);
    if (auto next = window->control<rt::DisplayObject>("btnNext_mc")) measurePageTurns("    its page turns", *next);
    report(step);
    window->close();
    tick(30);
  }

 private:
  static constexpr int kTicksPerPage = 30;

  void tick(int count = 1) {
    for (int i = 0; i < count; ++i) {
      const double cpuStart = bench::threadCpuMs();
      longestTickMs_ = std::max(longestTickMs_, meter_.tick());
      busiestTickCpuMs_ = std::max(busiestTickCpuMs_, bench::threadCpuMs() - cpuStart);
    }
  }

  friend void measureShares(Walk& walk);
  bench::BenchApp app_;
  testsupport::HeadlessStage& h_ = app_.headless();
  double longestTickMs_ = 0;
  double busiestTickCpuMs_ = 0;  // the loop thread's own CPU; the driver's threads are not in it
  std::uint64_t decodesReported_ = 0;
  bench::TickMeter meter_{h_};
};

// A topic screen from the world map, its owl's house and content window, its game while it plays
// (the memory it holds), its trivia, and back to the map.
template <class Topic, class Game>
bool visitTopic(Walk& walk, const char* place, const char* topic, const char* game, const char* step) {
  walk.tap(place);
  if (!walk.reach<Topic>(step)) return false;
  walk.tap("btnCasaBuho_mc");
  if (!walk.reach<SectionCasaBuhoMC>("  its owl's house")) return false;
  walk.owlPageTurns("    its owl's page turns");
  walk.contentWindow("  its content window");
  Globals::openSection(topic);
  if (!walk.reach<Topic>("  the topic again")) return false;
  // Straight into the game, without its instructions.
  AppData::SAPO_INSTRUCCIONES = true;
  AppData::HIDRATACION_INSTRUCCIONES = true;
  walk.tap("content_mc/btnJuego_mc");
  if (!walk.reach<Game>("  its game, playing")) return false;
  walk.closeWindows();
  Globals::openSection("trivia", {{"game", game}, {"prevSec", topic}});
  if (!walk.reach<SectionTriviaMC>("  its trivia")) return false;
  Globals::openSection("mundo");
  return walk.reach<SectionMundoMC>("world map again");
}

// What each rectangle of a frame costs besides its pixels: frames over a few squares spread over
// the screen against frames over one rectangle of the same pixels, which sets how far apart two
// changes must lie to be drawn apart (DamageRegion::kRectCost).
template <class PerFrame>
void measureRectangleCost(int w, int height, const PerFrame& perFrame) {
  for (const int side : {32, 64, 128}) {
    for (const int count : {2, 4, 6}) {
      rt::DamageRegion apart;
      for (int i = 0; i < count; ++i) {
        apart.add({(i % 3) * w / 3 + w / 12, (i / 3) * height / 2 + height / 8, side, side});
      }
      const rt::DamageRegion together(SDL_Rect{w / 4, height / 4, side * count, side});
      const double extra = perFrame(&apart) - perFrame(&together);
      std::printf("  %d squares of %3d pixels apart: %+.3f ms per frame against one rectangle of their pixels"
                  " (%+.3f ms per square)\n",
                  count, side, extra, extra / (count - 1));
    }
  }
}

// Frames over a centred rectangle of each share of the owl's house, drawn as a frame that changed
// there would be, against whole frames (kept for the next frame, or not): the process's CPU per
// frame.
void measureShares(Walk& walk) {
  testsupport::HeadlessStage& h = walk.h_;
  rt::Stage& stage = h.stage();
  rt::RenderContext& context = *stage.renderContext();
  rt::ScreenBuffer& screen = *stage.screenBuffer();
  SDL_Renderer* renderer = h.display()->renderer();
  const int w = stage.stageWidth(), height = stage.stageHeight();
  constexpr int kFrames = 60;
  const auto perFrame = [&](const rt::DamageRegion* region, bool keep = true) {
    const bench::ThreadCpu before = bench::threadCpuSplit();
    for (int i = 0; i < kFrames; ++i) {
      screen.begin(w, height, keep);
      SDL_RenderSetClipRect(renderer, nullptr);
      SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
      if (region) {
        for (const SDL_Rect& part : region->rects()) {
          SDL_RenderFillRect(renderer, &part);
          context.drawTreeWithin(stage, part);
        }
      } else {
        SDL_RenderClear(renderer);
        context.drawTree(stage, true);
      }
      screen.present(region ? *region : rt::DamageRegion(SDL_Rect{0, 0, w, height}));
      Uint32 pixel = 0;  // a queued GPU frame must not look free
      const SDL_Rect one{0, 0, 1, 1};
      SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    }
    const bench::ThreadCpu after = bench::threadCpuSplit();
    return (after.gameMs - before.gameMs + after.restMs - before.restMs) / kFrames;
  };
  perFrame(nullptr);  // every texture made
  std::printf("  %-28s %9.2f ms per frame\n", "whole frame, kept", perFrame(nullptr));
  const double whole = perFrame(nullptr, false);
  std::printf("  %-28s %9.2f ms per frame\n", "whole frame, not kept", whole);
  for (const double share : {0.02, 0.05, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0}) {
    const double side = std::sqrt(share);
    const rt::DamageRegion area(
        SDL_Rect{int(w * (1 - side) / 2), int(height * (1 - side) / 2), int(w * side), int(height * side)});
    const double part = perFrame(&area);
    std::printf("  %3.0f %% of the screen %15.2f ms per frame (%3.0f %% of a whole one not kept)\n", share * 100, part,
                100 * part / whole);
  }
  measureRectangleCost(w, height, perFrame);
}

int sharesOfTheOwlsHouse(int width, int height, const std::string& renderer) {
  std::printf("%d x %d, %s renderer, %s: frames over part of the owl's house\n", width, height, renderer.c_str(),
              bench::drawnOn().c_str());
  Walk walk(width, height, renderer);
  if (!walk.reach<SectionInicioMC>("start screen")) return 1;
  walk.tap("cartel_mc/btnJugar_mc");
  if (!walk.reach<SectionMundoMC>("world map")) return 1;
  walk.tap("content_mc/btn4_mc");
  if (!walk.reach<SectionMacro2MC>("hydration")) return 1;
  walk.tap("btnCasaBuho_mc");
  if (!walk.reach<SectionCasaBuhoMC>("its owl's house")) return 1;
  measureShares(walk);
  return 0;
}

int walkThrough(int width, int height, const std::string& renderer) {
  std::printf("%d x %d, %s renderer, %s\n", width, height, renderer.c_str(), bench::drawnOn().c_str());
  Walk walk(width, height, renderer);
  if (!walk.reach<SectionInicioMC>("start screen")) return 1;
  walk.tap("cartel_mc/btnJugar_mc");
  if (!walk.reach<SectionMundoMC>("world map")) return 1;
  if (!visitTopic<SectionMacro1MC, SectionJuegoAlimentacionMC>(walk, "content_mc/btn1_mc", "macro1", AppData::GAME_SAPO,
                                                             "healthy food (macro1_assets loaded)"))
    return 1;
  if (!visitTopic<SectionMacro2MC, SectionJuegoHidratacionMC>(walk, "content_mc/btn4_mc", "macro2", AppData::GAME_HIDRATACION,
                                                             "hydration (macro2_assets loaded)"))
    return 1;
  std::printf("  %-40s %6.1f MB\n", "peak (VmHWM)", bench::statusMb("VmHWM"));
  walk.printCpu();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  bench::benchEnvironment();
  if (argc == 4) return walkThrough(std::atoi(argv[1]), std::atoi(argv[2]), argv[3]);
  if (argc == 5) return sharesOfTheOwlsHouse(std::atoi(argv[2]), std::atoi(argv[3]), argv[4]);
  if (argc == 2 && std::string(argv[1]) == "shares") {
    return bench::runEachInOwnProcess(argv[0], {"shares 1920 1080 gpu", "shares 1920 1080 software"}) ? 0 : 1;
  }
  std::printf("first frame, memory and CPU on the way through the screens outside the games\n");
  return bench::runEachInOwnProcess(argv[0], {"1024 768 gpu", "1920 1080 gpu", "1024 768 software", "1920 1080 software", "1920 1080 auto"})
             ? 0
             : 1;
}
