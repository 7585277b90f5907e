// The real application walked headless through the screens outside the games, with the packages
// as built: start screen, world map, each topic screen, its owl's house and content window.
// Prints how long after the process started the first frame (the loading screen) was drawn, the
// resident set (VmRSS) at each step and the peak (VmHWM) at the end. Each renderer and window
// size runs in a process of its own, so every peak is its own; the first memory line of each is
// the bare process with its window open, what the driver costs before the game holds anything.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "windows/OrvanWindowMC.h"
#include "managers/AssetManager.h"
#include "managers/SoundManager.h"
#include "runtime/Debug.h"
#include "runtime/HttpClient.h"
#include "runtime/Storage.h"
#include "sections/SectionCasaBuhoMC.h"
#include "sections/SectionInicioMC.h"
#include "sections/SectionMacro1MC.h"
#include "sections/SectionMacro2MC.h"
#include "sections/SectionMundoMC.h"
#include "shell/Globals.h"
#include "shell/Main.h"
#include "support/HeadlessStage.h"

namespace {

const auto processStart = std::chrono::steady_clock::now();

// A line of /proc/self/status ("VmRSS", "VmHWM") in MB.
double statusMb(const std::string& key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(key + ":", 0) == 0) return std::strtod(line.c_str() + key.size() + 1, nullptr) / 1024;
  }
  return -1;
}

class Walk {
 public:
  Walk(int width, int height, bool software) : h_(width, height, 30, software) {
    std::printf("  %-40s %9s %14s\n", "", "resident", "longest tick");
    report("window open, nothing loaded");
    std::filesystem::create_directories(privateFolder_);
    rt::Storage::redirectPrivateFolder(privateFolder_);
    rt::Storage::redirectInstallFolder(PACKAGES_DIR);
    http_ = std::make_unique<rt::HttpClient>(h_.loop());
    main_ = Main::create(h_.stage());
    tick();
    const std::chrono::duration<double, std::milli> firstFrame = std::chrono::steady_clock::now() - processStart;
    std::printf("  %-40s %9.1f ms\n", "first frame after the process started", firstFrame.count());
  }
  ~Walk() {
    main_->removeFromParent();
    main_.reset();
    AssetManager::reset();
    SoundManager::reset();
    http_.reset();
    std::filesystem::remove_all(privateFolder_);
  }

  // Ticks until the screen of class T is on show and settled, then lets its animations run.
  template <class T>
  bool reach(const char* step) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!(dynamic_cast<T*>(main_->currentSection.get()) && !Globals::onProgress())) {
      if (std::chrono::steady_clock::now() > deadline) {
        std::printf("  %s: not reached\n", step);
        return false;
      }
      tick();
      std::this_thread::yield();  // the package worker decodes in real time
    }
    tick(60);
    report(step);
    return true;
  }

  // The resident set now, and the longest tick since the last report.
  void report(const char* step) {
    std::printf("  %-40s %6.1f MB %11.1f ms\n", step, statusMb("VmRSS"), longestTickMs_);
    std::fflush(stdout);
    longestTickMs_ = 0;
  }

  void tap(const char* path) {
    if (auto object = main_->currentSection ? main_->currentSection->findByPath(path) : nullptr) tapAt(*object);
  }

  void tapAt(const rt::DisplayObject& object) {
    const rt::Rect b = object.getBounds(nullptr);
    const rt::Point centre{b.x + b.width / 2, b.y + b.height / 2};
    h_.stage().pointerDown(centre);
    h_.stage().pointerUp(centre);
  }

  // Opens the content window and turns each of its pages once.
  void contentWindow(const char* step) {
    tap("btnContenido_mc");
    tick(60);
    auto window = std::dynamic_pointer_cast<OrvanWindowMC>(main_->windowsHolder_mc->getChildAt(0));
    if (!window) return;
    for (int page = 0; page < 5; ++page) {
      if (auto next = window->control<rt::DisplayObject>("btnNext_mc")) tapAt(*next);
      tick(30);
    }
    report(step);
    window->close();
    tick(30);
  }

 private:
  std::filesystem::path privateFolder_ =
      std::filesystem::temp_directory_path() / ("aventura-memory-bench-" + std::to_string(::getpid()));
  void tick(int count = 1) {
    for (int i = 0; i < count; ++i) {
      const auto start = std::chrono::steady_clock::now();
      h_.tick();
      const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
      longestTickMs_ = std::max(longestTickMs_, spent.count());
    }
  }

  testsupport::HeadlessStage h_;
  double longestTickMs_ = 0;
  std::unique_ptr<rt::HttpClient> http_;
  std::shared_ptr<Main> main_;
};

// A topic screen from the world map, its owl's house and content window, and back to the map.
template <class Topic>
bool visitTopic(Walk& walk, const char* place, const char* step) {
  walk.tap(place);
  if (!walk.reach<Topic>(step)) return false;
  walk.tap("btnCasaBuho_mc");
  if (!walk.reach<SectionCasaBuhoMC>("  its owl's house")) return false;
  walk.contentWindow("  its content window");
  Globals::openSection("mundo");
  return walk.reach<SectionMundoMC>("world map again");
}

int walkThrough(int width, int height, bool software) {
  std::printf("%d x %d, %s renderer\n", width, height, software ? "software" : "GPU");
  Walk walk(width, height, software);
  if (!walk.reach<SectionInicioMC>("start screen")) return 1;
  walk.tap("cartel_mc/btnJugar_mc");
  if (!walk.reach<SectionMundoMC>("world map")) return 1;
  if (!visitTopic<SectionMacro1MC>(walk, "content_mc/btn1_mc", "healthy food (macro1_assets loaded)")) return 1;
  if (!visitTopic<SectionMacro2MC>(walk, "content_mc/btn4_mc", "hydration (macro2_assets loaded)")) return 1;
  std::printf("  %-40s %6.1f MB\n", "peak (VmHWM)", statusMb("VmHWM"));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);  // headless unless the caller chose a driver
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  rt::setDebugSink([](const std::string&) {});  // only the figures
  if (argc == 4) return walkThrough(std::atoi(argv[1]), std::atoi(argv[2]), std::string(argv[3]) == "software");
  std::printf("first frame, and memory on the way through the screens outside the games\n");
  std::fflush(stdout);
  for (const char* config : {"1024 768 gpu", "1920 1080 gpu", "1024 768 software"}) {
    const std::string command = std::string(argv[0]) + " " + config;
    if (std::system(command.c_str()) != 0) return 1;
  }
  return 0;
}
