#pragma once
// Boots the real application headless on the manual clock, with the packages of the build folder
// and a fresh private folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "data/AppData.h"
#include "managers/AssetManager.h"
#include "managers/SoundManager.h"
#include "managers/TrackManager.h"
#include "runtime/Storage.h"
#include "sections/OrvanSectionMC.h"
#include "shell/AppManager.h"
#include "shell/Application.h"
#include "shell/Globals.h"
#include "shell/Main.h"
#include "shell/SectionNavigator.h"
#include "shell/WindowStack.h"
#include "support/HeadlessStage.h"
#include "support/ScratchFolder.h"
#include "support/Waiting.h"

namespace shelltest {

class App {
 public:
  // `installFolder`: where the packages are read from (the build folder when empty).
  explicit App(int width = 1024, int height = 768, const std::filesystem::path& installFolder = {},
               bool softwareRenderer = false)
      : h(width, height, 30, softwareRenderer) {
    application = std::make_unique<Application>(h.loop());
    // The application's own: they go with it.
    rt::Storage::redirectPrivateFolder(privateFolder_.path());
    rt::Storage::redirectInstallFolder(installFolder.empty() ? std::filesystem::current_path() : installFolder);
    main = Main::create(h.stage());
  }
  ~App() {
    main->removeFromParent();
    main.reset();
    application.reset();
  }

  OrvanSectionMC* section() const { return main->navigator->currentSection.get(); }
  template <class T>
  T* sectionAs() const {
    return dynamic_cast<T*>(main->navigator->currentSection.get());
  }
  // Ticks until the condition holds; false when `maxTicks` have passed and at least
  // `minRealSeconds` of real time too.
  template <class F>
  bool tickUntil(F condition, int maxTicks = 900, double minRealSeconds = 30) {
    return testsupport::tickUntil(h.clock(), h.loop(), condition, maxTicks, minRealSeconds);
  }
  // Ticks until the named screen is on show and the navigation is over.
  template <class T>
  bool reach(int maxTicks = 900) {
    return tickUntil([this] { return sectionAs<T>() != nullptr && !Globals::onProgress(); }, maxTicks);
  }

 private:
  testsupport::ScratchFolder privateFolder_{"aventura-test"};

 public:
  testsupport::HeadlessStage h;
  // Every service's state and the runtime's, fresh for each App.
  std::unique_ptr<Application> application;
  std::shared_ptr<Main> main;
};

}  // namespace shelltest
