#pragma once
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Container.h"
#include "runtime/EventDispatcher.h"
#include "runtime/Shape.h"
#include "shell/Startup.h"

namespace rt {
class Stage;
}
class HeaderMC;
class LayoutScaler;
class Logger;
class SectionNavigator;
class WindowStack;

// The application's root: owns the display layers and the log panel and wires the pieces that
// do the work: start-up behind the loading screen, the screen changes, the window stack and the
// layout scaler that fits the design area to the display.
class Main : public rt::Container {
 public:
  // Makes the root, adds it to the stage and starts the application; `boot`, when given, is the
  // boot package read ahead (Startup::readBootPackageAhead), otherwise it is read now.
  static std::shared_ptr<Main> create(rt::Stage& stage, std::future<Startup::BootPackage> boot = {});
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
  std::unique_ptr<Startup> startup;
  std::shared_ptr<SectionNavigator> navigator;
  std::shared_ptr<WindowStack> windows;

  // The resize rule, for a display of W x H pixels.
  void applyResize(double W, double H);

 private:
  explicit Main(rt::Stage& stage);
  void start(std::future<Startup::BootPackage> boot);
  void makeLayers();
  void makeLogPanel();
  void preloaded();
  void build();

  rt::Stage& stage_;
  std::unique_ptr<LayoutScaler> scaler_;
  std::shared_ptr<Logger> logger_;
  // Last, so they go first: none of them outlives what it calls.
  rt::Connections listeners_;
};
