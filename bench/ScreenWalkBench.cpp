// The real application walked headless through the screens outside the games, with the packages
// as built: start screen, world map, each topic screen, its owl's house and content window.
// Prints how long after the process started (as the kernel records it) the window and renderer
// were open and the first frame (the loading screen) was presented; then, at each step, the
// resident set (VmRSS), the longest tick since the step before (a screen change lies in it), the
// loop thread's CPU in its busiest tick, and the pictures decoded on the loop; the peak (VmHWM) at
// the end. Each renderer and window
// size runs in a process of its own, so every peak is its own; the first memory line of each is
// the bare process with its window open, what the driver costs before the game holds anything.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include <time.h>
#include <unistd.h>

#include "windows/OrvanWindowMC.h"
#include "managers/AssetManager.h"
#include "managers/SoundManager.h"
#include "runtime/Debug.h"
#include "runtime/HttpClient.h"
#include "runtime/Picture.h"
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

double threadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1000 + static_cast<double>(t.tv_nsec) / 1e6;
}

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
  // As the game starts: the boot package is read while the window and renderer open.
  Walk(int width, int height, const std::string& renderer)
      : boot_(readBootPackageAhead()), h_(width, height, 30, renderer == "software", renderer == "auto") {
    const double displayOpen = msSinceProcessStart();
    std::printf("  %-40s %9s %14s %12s %8s\n", "", "resident", "longest tick", "loop CPU", "decodes");
    report("window open, nothing loaded");
    std::filesystem::create_directories(privateFolder_);
    rt::Storage::redirectPrivateFolder(privateFolder_);
    http_ = std::make_unique<rt::HttpClient>(h_.loop());
    main_ = Main::create(h_.stage(), std::move(boot_));
    tick();
    reportStartup(displayOpen, msSinceProcessStart());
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
    std::printf("  %-40s %6.1f MB %11.1f ms %9.1f ms %8llu\n", step, statusMb("VmRSS"), longestTickMs_,
                busiestTickCpuMs_, static_cast<unsigned long long>(rt::Picture::decodesOnDemand() - decodesReported_));
    std::fflush(stdout);
    longestTickMs_ = 0;
    busiestTickCpuMs_ = 0;
    decodesReported_ = rt::Picture::decodesOnDemand();
  }

  void reportStartup(double displayOpen, double firstFrame) {
    const std::string gl = h_.display() ? h_.display()->glRenderer() : "";
    std::printf("  %-40s %9.1f ms (%s%s%s)\n", "window and renderer open", displayOpen, h_.rendererName().c_str(),
                gl.empty() ? "" : ", GL: ", gl.c_str());
    std::printf("  %-40s %9.1f ms\n", "first frame presented", firstFrame);
    std::printf("  (both from the process's start as the kernel records it, %ld ms steps)\n", 1000 / sysconf(_SC_CLK_TCK));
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
      const double cpuStart = threadCpuMs();
      h_.tick();
      const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
      longestTickMs_ = std::max(longestTickMs_, spent.count());
      busiestTickCpuMs_ = std::max(busiestTickCpuMs_, threadCpuMs() - cpuStart);
    }
  }

  static std::future<Main::BootPackage> readBootPackageAhead() {
    rt::Storage::redirectInstallFolder(PACKAGES_DIR);
    return Main::readBootPackageAhead();
  }

  std::future<Main::BootPackage> boot_;
  testsupport::HeadlessStage h_;
  double longestTickMs_ = 0;
  double busiestTickCpuMs_ = 0;  // the loop thread's own CPU; the driver's threads are not in it
  std::uint64_t decodesReported_ = 0;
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

// `renderer`: "gpu", "software", or "auto" (the game's default: the GPU unless GL is a software
// rasteriser).
int walkThrough(int width, int height, const std::string& renderer) {
  std::printf("%d x %d, %s renderer\n", width, height, renderer.c_str());
  Walk walk(width, height, renderer);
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
  if (argc == 4) return walkThrough(std::atoi(argv[1]), std::atoi(argv[2]), argv[3]);
  std::printf("first frame, and memory on the way through the screens outside the games\n");
  std::fflush(stdout);
  for (const char* config : {"1024 768 gpu", "1920 1080 gpu", "1024 768 software", "1920 1080 auto"}) {
    const std::string command = std::string(argv[0]) + " " + config;
    if (std::system(command.c_str()) != 0) return 1;
  }
  return 0;
}
