// What sound costs the loop, with the packages as built, headless on SDL's dummy audio output at
// 30 ticks a second:
// - the first playLoop of the world music right after app_assets is announced loaded, and the
//   time until that announcement;
// - while macro1_assets loads with that music playing and a button sound started every tick (a
//   child tapping behind the curtain), the longest tick, the longest gap between two mixes of the
//   audio output, and the time until the package is announced.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "events/AssetManagerEvent.h"
#include "managers/AssetManager.h"
#include "managers/SoundManager.h"
#include "runtime/AudioDevice.h"
#include "runtime/Clock.h"
#include "runtime/Loop.h"
#include "runtime/Storage.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRuns = 7;

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The longest gap between two mixes of the output since the last reset; the mixer calls this on
// the audio thread once per buffer.
std::atomic<std::int64_t> lastMixNs{0};
std::atomic<std::int64_t> longestMixGapNs{0};

void SDLCALL noteMix(void*, Uint8*, int) {
  const std::int64_t now = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
  const std::int64_t last = lastMixNs.exchange(now);
  if (last > 0 && now - last > longestMixGapNs.load()) longestMixGapNs = now - last;
}

void resetMixGap() {
  lastMixNs = 0;
  longestMixGapNs = 0;
}

struct Stats {
  std::vector<double> values;
  void add(double v) { values.push_back(v); }
  double median() const {
    auto v = values;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  }
  double min() const { return *std::min_element(values.begin(), values.end()); }
  double max() const { return *std::max_element(values.begin(), values.end()); }
  void print(const char* what) const {
    std::printf("  %-52s %8.2f ms  (runs: %.2f .. %.2f)\n", what, median(), min(), max());
  }
};

// Ticks at the real tick rate, as the game does, until the package is announced; `eachTick` runs
// before every tick. The longest tick and the time to the announcement, in ms; negative on failure.
struct LoadFigures {
  double longestTickMs = -1;
  double announcedAfterMs = -1;
};

LoadFigures loadTicking(rt::ManualClock& clock, rt::Loop& loop, const std::string& package,
                        const std::function<void()>& eachTick) {
  bool done = false, ok = false;
  auto& assets = AssetManager::getInstance();
  const rt::Connection loaded = assets.connect(AssetManagerEvent::ON_ASSETS_LOADEDS, [&](rt::Event&) { ok = done = true; });
  const rt::Connection failed = assets.connect(AssetManagerEvent::ON_ERROR, [&](rt::Event&) { done = true; });
  LoadFigures figures;
  const auto start = Clock::now();
  AssetManager::loadAssets(package);
  auto next = Clock::now();
  while (!done && msSince(start) < 20'000) {
    next += std::chrono::microseconds(static_cast<long>(loop.tickMs() * 1000));
    std::this_thread::sleep_until(next);
    const auto tickStart = Clock::now();
    if (eachTick) eachTick();
    clock.advance(loop.tickMs());
    loop.tick();
    figures.longestTickMs = std::max(figures.longestTickMs, msSince(tickStart));
  }
  figures.announcedAfterMs = msSince(start);
  if (!ok) figures = {};
  return figures;
}

void freshStart() {
  SoundManager::reset();
  AssetManager::reset();
  AssetManager::init();
  SoundManager::init();
}

}  // namespace

int main() {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);  // headless unless the caller chose a driver
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  rt::Storage::redirectInstallFolder(PACKAGES_DIR);
  SoundManager::init();  // opens the output before any package loads, as the game does
  if (!rt::AudioDevice::instance().ready()) {
    std::printf("no audio output: nothing to measure\n");
    return 0;
  }
  Mix_SetPostMix(noteMix, nullptr);

  Stats appAnnounced, firstPlay, longestTick, longestMixGap, announced;
  for (int run = 0; run < kRuns; ++run) {
    freshStart();
    rt::ManualClock clock;
    rt::Loop loop(clock, 30);
    const double appAfterMs = loadTicking(clock, loop, AssetManager::APP_ASSETS, nullptr).announcedAfterMs;
    if (appAfterMs < 0) {
      std::printf("app_assets.pkg did not load from %s\n", PACKAGES_DIR);
      return 1;
    }
    appAnnounced.add(appAfterMs);
    const auto start = Clock::now();
    SoundManager::playLoop("loop_mundo.mp3", AssetManager::APP_ASSETS);
    firstPlay.add(msSince(start));
    if (!SoundManager::currentLoop() || !SoundManager::currentLoop()->isPlaying()) {
      std::printf("loop_mundo.mp3 does not play\n");
      return 1;
    }

    resetMixGap();
    const auto figures = loadTicking(clock, loop, AssetManager::MACRO1_ASSETS, [] {
      SoundManager::playSoundEffect("snd_boton.mp3", AssetManager::APP_ASSETS);
    });
    if (figures.announcedAfterMs < 0) {
      std::printf("macro1_assets.pkg did not load from %s\n", PACKAGES_DIR);
      return 1;
    }
    longestTick.add(figures.longestTickMs);
    longestMixGap.add(static_cast<double>(longestMixGapNs.load()) / 1e6);
    announced.add(figures.announcedAfterMs);
  }
  freshStart();

  std::printf("sound, from the built packages; median of %d runs, dummy audio output\n", kRuns);
  appAnnounced.print("app_assets until announced loaded");
  firstPlay.print("first playLoop(\"loop_mundo.mp3\") after app_assets");
  std::printf(" macro1_assets loading under the world music, a button sound every tick:\n");
  longestTick.print("longest tick");
  longestMixGap.print("longest gap between two audio mixes");
  announced.print("until announced loaded");
  return 0;
}
