#pragma once
// Boots the real application headless on the manual clock, with the packages of the build folder
// and a fresh private folder.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "data/AppData.h"
#include "managers/AssetManager.h"
#include "managers/SoundManager.h"
#include "managers/TrackManager.h"
#include "runtime/HttpClient.h"
#include "runtime/Storage.h"
#include "sections/OrvanSectionMC.h"
#include "shell/AppManager.h"
#include "shell/Globals.h"
#include "shell/Main.h"
#include "support/HeadlessStage.h"

namespace shelltest {

inline void resetServices() {
  Globals::reset();
  AssetManager::reset();
  SoundManager::reset();
  TrackManager::reset();
  AppManager::reset();
  Main::clearLoggedLines();
}

class App {
 public:
  // `installFolder`: where the packages are read from (the build folder when empty).
  explicit App(int width = 1024, int height = 768, const std::filesystem::path& installFolder = {})
      : privateFolder_(std::filesystem::temp_directory_path() /
                       ("aventura-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++))),
        h(width, height) {
    std::filesystem::create_directories(privateFolder_);
    rt::Storage::redirectPrivateFolder(privateFolder_);
    rt::Storage::redirectInstallFolder(installFolder.empty() ? std::filesystem::current_path() : installFolder);
    resetServices();
    http = std::make_unique<rt::HttpClient>(h.loop());
    main = Main::create(h.stage());
  }
  ~App() {
    main->removeFromParent();
    main.reset();
    resetServices();
    http.reset();
    std::filesystem::remove_all(privateFolder_);
  }

  OrvanSectionMC* section() const { return main->currentSection.get(); }
  template <class T>
  T* sectionAs() const {
    return dynamic_cast<T*>(main->currentSection.get());
  }
  // Ticks until the condition holds; false when `maxTicks` have passed and at least
  // `minRealSeconds` of real time too. Packages are decoded on a worker thread in real time, so
  // a slow or busy machine needs more ticks for the same load; the manual clock is unaffected.
  template <class F>
  bool tickUntil(F condition, int maxTicks = 900, double minRealSeconds = 30) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0;; ++i) {
      if (condition()) return true;
      const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
      if (i >= maxTicks && spent.count() >= minRealSeconds) return false;
      h.tick();
    }
  }
  // Ticks until the named screen is on show and the navigation is over.
  template <class T>
  bool reach(int maxTicks = 900) {
    return tickUntil([this] { return sectionAs<T>() != nullptr && !Globals::onProgress(); }, maxTicks);
  }

 private:
  static int& counter() {
    static int n = 0;
    return n;
  }
  std::filesystem::path privateFolder_;

 public:
  testsupport::HeadlessStage h;
  std::unique_ptr<rt::HttpClient> http;
  std::shared_ptr<Main> main;
};

}  // namespace shelltest
