#pragma once
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include "runtime/Container.h"
#include "runtime/EventDispatcher.h"
#include "runtime/PackageLoader.h"
#include "runtime/Scheduler.h"
#include "shell/LoadingProgress.h"

namespace rt {
class Stage;
}
class SectionMainLoaderMC;

// Start-up behind the loading screen: the boot package, then the application's own file, the
// progress store, the application package and the social network, each moving the loading
// screen's number through its slice. When the number has reached 100 it hands over to its owner.
class Startup {
 public:
  static constexpr const char* BOOT_PACKAGE = "boot";
  static constexpr const char* APPLICATION_PACKAGE = "application";
  static constexpr const char* STARTUP_PROBLEM_TEXT = "No pudimos abrir el juego. Tocá para intentar de nuevo.";

  // The boot package read from its file, its pictures decoded, or why it could not be.
  struct BootPackage {
    std::optional<rt::PackageContents> contents;
    std::string error;
  };
  // Starts reading the boot package on a thread of its own, so that it is ready (its loading
  // screen decoded) by the time the window and renderer are open.
  static std::future<BootPackage> readBootPackageAhead();

  // `assetsHolder`: where the loaded asset packages go.
  Startup(rt::Stage& stage, std::shared_ptr<rt::Container> assetsHolder);
  ~Startup();
  Startup(const Startup&) = delete;
  Startup& operator=(const Startup&) = delete;

  // Joins the boot package (`boot` when given, otherwise read now) and makes the loading screen,
  // which the caller puts on show.
  std::shared_ptr<SectionMainLoaderMC> makeLoadingScreen(std::future<BootPackage> boot);
  // Runs the phases: `preloaded` once the application's own file is in, `done` once the loading
  // screen shows 100.
  void run(std::function<void()> preloaded, std::function<void()> done);

  LoadingProgress& progress() { return progress_; }
  // The percent of the current phase; NaN changes nothing.
  void setLoadingPercent(double phasePercent);

  // The loading screen until its number has reached 100.
  std::shared_ptr<SectionMainLoaderMC> mainLoader;

 private:
  static BootPackage readBootPackage();
  void joinBootPackage(BootPackage boot);
  void nextState();
  void startPreload();
  void stopPreloadPoll();
  void preloadTick();
  void loadInitialData();
  void loadApplicationAssets();
  void requestApplicationAssets();
  void offerStartupRetry(std::function<void()> retry);
  void initSocialNetwork();
  void awaitLoadingScreen();

  rt::Stage& stage_;
  std::shared_ptr<rt::Container> assetsHolder_;
  LoadingProgress progress_;
  std::function<void()> preloaded_;
  std::function<void()> done_;
  std::unique_ptr<rt::PackageLoader> applicationLoader_;
  bool applicationFileIn_ = false;
  rt::TimerId preloadPoll_ = 0;
  // Last, so they go first: none of them outlives what it calls.
  rt::Connections steps_;
  rt::Connection retry_;
};
