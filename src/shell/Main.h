#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/Params.h"
#include "runtime/Container.h"
#include "runtime/EventDispatcher.h"
#include "runtime/PackageLoader.h"
#include "runtime/Scheduler.h"
#include "runtime/Shape.h"

namespace rt {
class Stage;
}
class GlobalEvent;
class HeaderMC;
class LayoutScaler;
class Logger;
class OrvanSectionMC;
class SectionMainLoaderMC;
class SectionTransitionMC;
class WindowMC;
class WindowStack;

// The application's root: owns the display layers, runs start-up behind the loading screen and
// carries out every navigation the hub is asked for; the window stack opens the windows and the
// layout scaler fits the design area to the display.
class Main : public rt::Container {
 public:
  static constexpr const char* BOOT_PACKAGE = "boot";
  static constexpr const char* APPLICATION_PACKAGE = "application";
  static constexpr const char* STARTUP_PROBLEM_TEXT = "No pudimos abrir el juego. Tocá para intentar de nuevo.";
  // A screen's package is tried this many times before the curtain lifts on the way back.
  static constexpr int SECTION_LOAD_ATTEMPTS = 2;
  // Where the child goes when a screen cannot be shown and there is no screen to go back to.
  static constexpr const char* FALLBACK_SECTION = "mundo";

  static inline Main* MAININSTANCE = nullptr;

  // The boot package read from its file, its pictures decoded, or why it could not be.
  struct BootPackage {
    std::optional<rt::PackageContents> contents;
    std::string error;
  };
  // Starts reading the boot package on a thread of its own, so that it is ready (its loading
  // screen decoded) by the time the window and renderer are open.
  static std::future<BootPackage> readBootPackageAhead();

  // Makes the root, adds it to the stage and starts the application; `boot`, when given, is the
  // boot package read ahead, otherwise it is read now.
  static std::shared_ptr<Main> create(rt::Stage& stage, std::future<BootPackage> boot = {});
  ~Main() override;

  // Appends a line to the log panel, whether it is shown or not.
  static void logText(const std::string& text);
  static void showLogger();
  static void hideLogger();
  static void toggleLogger();
  static void logResolution();
  // Every line logged in this run, oldest first, without the time stamp.
  static const std::vector<std::string>& loggedLines();
  static void clearLoggedLines();

  // The layers, bottom to top.
  std::shared_ptr<rt::Container> assetsHolder_mc;
  std::shared_ptr<rt::Container> sectionsHolder_mc;
  std::shared_ptr<rt::Container> transitionHolder_mc;
  std::shared_ptr<rt::Container> headerHolder_mc;
  std::shared_ptr<rt::Container> tooltipHolder_mc;
  std::shared_ptr<rt::Shape> windowsCover_mc;
  std::shared_ptr<rt::Container> windowsHolder_mc;

  std::shared_ptr<HeaderMC> header;
  std::shared_ptr<OrvanSectionMC> currentSection;
  std::shared_ptr<OrvanSectionMC> nextSection;
  std::shared_ptr<SectionTransitionMC> transition;
  std::shared_ptr<SectionMainLoaderMC> mainLoader;
  std::shared_ptr<WindowStack> windows;
  double _state = 0;
  static constexpr std::array<double, 5> v_percents = {0, 20, 30, 90, 100};

  // The phase percent of the current loading phase; NaN changes nothing.
  void setLoadingPercent(double phasePercent);
  void nextState();
  // The resize rule, for a display of W x H pixels.
  void applyResize(double W, double H);

 private:
  explicit Main(rt::Stage& stage);
  void start(std::future<BootPackage> boot);
  void makeLayers();
  static BootPackage readBootPackage();
  void joinBootPackage(BootPackage boot);
  void showLoadingScreen();
  void startPreload();
  void preloadTick();
  void preloaded();
  void loadInitialData();
  void loadApplicationAssets();
  void requestApplicationAssets();
  void offerStartupRetry(std::function<void()> retry);
  void initSocialNetwork();
  void awaitLoadingScreen();
  void build();

  void onOpenSection(GlobalEvent& e);
  void closeCurrentSection();
  void openCurtain();
  void curtainCovers();
  void loadNextSection(int attempt = 1);
  void liftCurtain();
  void returnFromFailedLoad();
  std::shared_ptr<OrvanSectionMC> createSection(const std::string& name, const Params& params);
  void switchSections();
  void closeCurtain();
  void curtainGone();
  void nextSectionOpened();

  rt::Stage& stage_;
  std::unique_ptr<LayoutScaler> scaler_;
  std::unique_ptr<rt::PackageLoader> applicationLoader_;
  // The names the current and the next screen were asked for by.
  std::string currentSectionName_;
  std::string nextSectionName_;
  bool applicationFileIn_ = false;
  rt::TimerId preloadPoll_ = 0;
  std::shared_ptr<Logger> logger_;
  // Last, so they go first: none of them outlives what it calls.
  rt::Connections listeners_;
  rt::Connections startup_;
  rt::Connections sectionLoad_;
};
