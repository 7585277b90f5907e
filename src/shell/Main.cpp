/*
 * Builds the display layers, hands them to the objects that work on them and connects those
 * objects to the Globals hub in stages. create() binds the classes, puts the root on the stage and
 * calls start(), which fits the layout, shows the loading screen and runs Startup. Startup calls
 * back twice: preloaded() lets windows be opened, and build() adds the header, lets screens be
 * opened and asks for the first one. A request made before its listener is connected gets a null
 * result.
 */
#include "shell/Main.h"

#include "events/GlobalEvent.h"
#include "home/header/HeaderMC.h"
#include "home/sectiontransition/SectionMainLoaderMC.h"
#include "kit/logger/LogBook.h"
#include "kit/logger/Logger.h"
#include "managers/AssetManager.h"
#include "managers/SoundManager.h"
#include "managers/TrackManager.h"
#include "runtime/DeviceInfo.h"
#include "runtime/Display.h"
#include "runtime/Library.h"
#include "runtime/Stage.h"
#include "shell/AppManager.h"
#include "shell/ApplicationClasses.h"
#include "shell/ConnectionManager.h"
#include "shell/Globals.h"
#include "shell/LayoutClip.h"
#include "shell/LayoutScaler.h"
#include "shell/SectionNavigator.h"
#include "shell/WindowStack.h"

namespace {
// The log panel is not among the layers given to the scaler, so this size does not follow the
// design scale.
constexpr double kLoggerWidth = 640;
constexpr double kLoggerHeight = 300;
constexpr double kLoggerTextSize = 15;
}  // namespace

// ---------------------------------------------------------------- logging

void Main::logText(const std::string& text) { LogBook::write(text); }

const std::vector<std::string>& Main::loggedLines() { return LogBook::lines(); }

void Main::clearLoggedLines() { LogBook::clear(); }

void Main::showLogger() {
  auto panel = LogBook::panel();
  if (!panel) return;
  panel->setVisible(true);
  panel->refresh();
}

void Main::hideLogger() {
  if (auto panel = LogBook::panel()) panel->setVisible(false);
}

void Main::toggleLogger() {
  auto panel = LogBook::panel();
  if (!panel) return;
  if (panel->visible()) {
    hideLogger();
    return;
  }
  showLogger();
  // Written after the panel is shown, so opening it also records the current metrics.
  logResolution();
}

void Main::logResolution() { LayoutScaler::logResolution(); }

// ---------------------------------------------------------------- start-up

std::shared_ptr<Main> Main::create(rt::Stage& stage, std::future<Startup::BootPackage> boot) {
  // Has to come before the first clip is created, or the layouts' class names would have no types
  // behind them.
  ApplicationClasses::bind(AssetManager::library().classes());
  // The constructor is private, so make_shared cannot reach it.
  std::shared_ptr<Main> main(new Main(stage));
  stage.addChild(main);
  main->start(std::move(boot));
  return main;
}

Main::Main(rt::Stage& stage) : stage_(stage) {}

// Defined here because the header only declares LayoutScaler, and unique_ptr needs the full type
// to delete it.
Main::~Main() = default;

// The order of the addChild calls is the stacking order. The cover goes in between the tooltips
// and the windows, so it lies over the screens and the header but under the windows.
void Main::makeLayers() {
  auto layer = [this](const char* name) {
    auto c = std::make_shared<rt::Container>();
    c->setName(name);
    addChild(c);
    return c;
  };
  assetsHolder_mc = layer("assetsHolder_mc");
  assetsHolder_mc->setVisible(false);
  sectionsHolder_mc = layer("sectionsHolder_mc");
  transitionHolder_mc = layer("transitionHolder_mc");
  headerHolder_mc = layer("headerHolder_mc");
  tooltipHolder_mc = layer("tooltipHolder_mc");
  windowsCover_mc = std::make_shared<rt::Shape>();
  windowsCover_mc->setName("windowsCover_mc");
  addChild(windowsCover_mc);
  windowsHolder_mc = layer("windowsHolder_mc");
  headerHolder_mc->setMouseEnabled(false);
  windowsCover_mc->setVisible(false);
  windowsCover_mc->setUseHandCursor(false);
}

void Main::makeLogPanel() {
  logger_ = std::make_shared<Logger>(kLoggerWidth, kLoggerHeight, rt::Color{255, 0, 0}, kLoggerTextSize);
  logger_->setVisible(false);
  LogBook::showIn(logger_);
  addChild(logger_);
}

// The layers come first because the window stack, scaler, navigator and start-up are all given
// them, and the scaler must exist before the first applyResize.
void Main::start(std::future<Startup::BootPackage> boot) {
  makeLayers();
  windows = std::make_shared<WindowStack>(windowsHolder_mc, windowsCover_mc);
  scaler_ = std::make_unique<LayoutScaler>(LayoutScaler::Layers{
      {windowsHolder_mc, sectionsHolder_mc, transitionHolder_mc, tooltipHolder_mc}, headerHolder_mc, windowsCover_mc});
  navigator = std::make_shared<SectionNavigator>(stage_, SectionNavigator::Layers{sectionsHolder_mc, transitionHolder_mc});
  startup = std::make_unique<Startup>(stage_, assetsHolder_mc);
  makeLogPanel();
  logText("ORVAN VARNEL 2015");
  logText(rt::DeviceInfo::manufacturer() + " / " + rt::DeviceInfo::operatingSystem() + " / " +
          rt::DeviceInfo::runtimeVersion());
  if (auto* display = stage_.display()) display->hideContextMenu();
  Globals::init();
  SoundManager::init();
  // Applied once by hand, since the listener below only hears of later changes; the loading screen
  // then opens on layers that are already scaled.
  applyResize(stage_.stageWidth(), stage_.stageHeight());
  listeners_.add(stage_, rt::Stage::RESIZE, [this](rt::Event&) { applyResize(stage_.stageWidth(), stage_.stageHeight()); });
  ConnectionManager::init();
  TrackManager::init();
  // The loading screen becomes the navigator's current section, so the first real screen replaces
  // it through the usual close and curtain.
  navigator->showFirst(startup->makeLoadingScreen(std::move(boot)));
  startup->run([this] { preloaded(); }, [this] { build(); });
}

// Windows can be asked for once the application's own file is in.
void Main::preloaded() {
  listeners_.on<GlobalEvent>(Globals::getInstance(), GlobalEvent::ON_OPEN_WINDOW, [this](GlobalEvent& e) { windows->open(e); });
}

void Main::build() {
  logText("build");
  header = layoutClip<HeaderMC>("header_mc");
  headerHolder_mc->addChild(header);
  windows->setHeader(header);
  // The navigator disables the header as soon as it leaves a screen, so it needs the header before
  // it can receive a request.
  navigator->setHeader(header);
  listeners_.on<GlobalEvent>(Globals::getInstance(), GlobalEvent::ON_OPEN_SECTION,
                             [this](GlobalEvent& e) { navigator->open(e); });
  AppManager::setTooltipLayer(tooltipHolder_mc);
  // Opens the first screen at once, so it must follow the ON_OPEN_SECTION listener and the tooltip
  // layer.
  AppManager::init();
}

// ---------------------------------------------------------------- resize

void Main::applyResize(double W, double H) { scaler_->apply(W, H); }
