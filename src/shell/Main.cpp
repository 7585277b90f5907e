#include "shell/Main.h"

#include <cmath>

#include "BuildSettings.h"
#include "data/AppData.h"
#include "events/AppDataEvent.h"
#include "events/GlobalEvent.h"
#include "home/header/HeaderMC.h"
#include "home/sectiontransition/SectionMainLoaderMC.h"
#include "home/sectiontransition/SectionTransitionMC.h"
#include "kit/PavikFunctions.h"
#include "kit/logger/LogBook.h"
#include "kit/logger/Logger.h"
#include "kit/sections/SectionEvent.h"
#include "kit/windows/WindowEvent.h"
#include "kit/windows/WindowMC.h"
#include "managers/AssetManager.h"
#include "managers/SoundManager.h"
#include "managers/TrackManager.h"
#include "runtime/ClipDefinition.h"
#include "runtime/Debug.h"
#include "runtime/DeviceInfo.h"
#include "runtime/Display.h"
#include "runtime/Loop.h"
#include "runtime/PackageReader.h"
#include "runtime/SocialExtension.h"
#include "runtime/Stage.h"
#include "runtime/PointerEvent.h"
#include "runtime/Storage.h"
#include "sections/OrvanSectionMC.h"
#include "shell/AppManager.h"
#include "shell/ApplicationClasses.h"
#include "shell/ConnectionManager.h"
#include "shell/Globals.h"
#include "shell/LayoutScaler.h"
#include "shell/WindowStack.h"

namespace {

// The layout's clip of that class or, when the packages lack it, an empty clip of the class that
// still goes through its own set-up (hidden header, stopped timelines).
template <class T>
std::shared_ptr<T> layoutClip(const std::string& linkage) {
  if (auto clip = std::dynamic_pointer_cast<T>(AssetManager::library().createClip(linkage))) return clip;
  auto empty = std::make_shared<T>();
  empty->build(std::make_shared<rt::ClipDefinition>(), nullptr);
  return empty;
}

constexpr double kLoggerWidth = 640;
constexpr double kLoggerHeight = 300;
constexpr double kLoggerTextSize = 15;
}  // namespace

// ---------------------------------------------------------------- logging

void Main::logText(const std::string& text) { LogBook::write(text); }

const std::vector<std::string>& Main::loggedLines() { return LogBook::lines(); }

void Main::clearLoggedLines() { LogBook::clear(); }

void Main::showLogger() {
  if (!MAININSTANCE || !MAININSTANCE->logger_) return;
  MAININSTANCE->logger_->setVisible(true);
  MAININSTANCE->logger_->refresh();
}

void Main::hideLogger() {
  if (MAININSTANCE && MAININSTANCE->logger_) MAININSTANCE->logger_->setVisible(false);
}

void Main::toggleLogger() {
  if (!MAININSTANCE || !MAININSTANCE->logger_) return;
  if (MAININSTANCE->logger_->visible()) {
    hideLogger();
    return;
  }
  showLogger();
  logResolution();
}

void Main::logResolution() { LayoutScaler::logResolution(); }

// ---------------------------------------------------------------- start-up

std::shared_ptr<Main> Main::create(rt::Stage& stage, std::future<BootPackage> boot) {
  ApplicationClasses::bind(AssetManager::library().classes());
  std::shared_ptr<Main> main(new Main(stage));
  stage.addChild(main);
  main->start(std::move(boot));
  return main;
}

Main::Main(rt::Stage& stage) : stage_(stage) {}

Main::~Main() {
  if (preloadPoll_ && rt::Loop::exists()) rt::Loop::current().timers().cancel(preloadPoll_);
  if (MAININSTANCE == this) MAININSTANCE = nullptr;
}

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
  windows = std::make_shared<WindowStack>(windowsHolder_mc, windowsCover_mc);
  scaler_ = std::make_unique<LayoutScaler>(LayoutScaler::Layers{
      {windowsHolder_mc, sectionsHolder_mc, transitionHolder_mc, tooltipHolder_mc}, headerHolder_mc, windowsCover_mc});
}

void Main::start(std::future<BootPackage> boot) {
  MAININSTANCE = this;
  makeLayers();
  logger_ = std::make_shared<Logger>(kLoggerWidth, kLoggerHeight, rt::Color{255, 0, 0}, kLoggerTextSize);
  logger_->setVisible(false);
  LogBook::showIn(logger_);
  addChild(logger_);
  logText("ORVAN VARNEL 2015");
  logText(rt::DeviceInfo::manufacturer() + " / " + rt::DeviceInfo::operatingSystem() + " / " +
          rt::DeviceInfo::runtimeVersion());
  if (auto* display = stage_.display()) display->hideContextMenu();
  headerHolder_mc->setMouseEnabled(false);
  windowsCover_mc->setVisible(false);
  windowsCover_mc->setUseHandCursor(false);
  Globals::init();
  SoundManager::init();
  applyResize(stage_.stageWidth(), stage_.stageHeight());
  listeners_.add(stage_, rt::Stage::RESIZE, [this](rt::Event&) { applyResize(stage_.stageWidth(), stage_.stageHeight()); });
  ConnectionManager::init();
  TrackManager::init();
  joinBootPackage(boot.valid() ? boot.get() : readBootPackage());
  showLoadingScreen();
  startPreload();
}

std::future<Main::BootPackage> Main::readBootPackageAhead() {
  rt::PackageReader::prepareDecoding();
  return std::async(std::launch::async, [] { return readBootPackage(); });
}

// The loading screen and the font come in a small package read before anything is shown. Its
// pictures are decoded here, not when first drawn: the loading screen is drawn at once.
Main::BootPackage Main::readBootPackage() {
  BootPackage boot;
  const auto path = rt::Storage::firstFileIn(AssetManager::packagePlaces(BOOT_PACKAGE),
                                             rt::PackageLoader::kMaxPackageBytes, boot.error);
  if (!path) {
    boot.error = "cannot open the package file '" + std::string(BOOT_PACKAGE) + AssetManager::PACKAGE_EXTENSION +
                 "': " + boot.error;
  } else if (auto bytes = rt::Storage::readFile(*path, rt::PackageLoader::kMaxPackageBytes); !bytes) {
    boot.error = "cannot read " + path->string();
  } else {
    boot.contents = rt::PackageReader::read(std::vector<std::uint8_t>(bytes->begin(), bytes->end()), boot.error);
  }
  if (boot.contents) {
    for (const auto& [name, definition] : boot.contents->symbols) {
      if (const auto* picture = std::get_if<rt::PicturePtr>(&definition)) (*picture)->pixels();
    }
  }
  return boot;
}

void Main::joinBootPackage(BootPackage boot) {
  if (boot.contents) {
    const auto joinError = AssetManager::library().join(std::move(*boot.contents));
    if (!joinError) return;
    boot.error = *joinError;
  }
  logText("boot package error: " + boot.error);
}

void Main::showLoadingScreen() {
  mainLoader = layoutClip<SectionMainLoaderMC>("section_mainLoader_mc");
  sectionsHolder_mc->addChild(mainLoader);
  mainLoader->init();
  mainLoader->open();
  currentSection = mainLoader;
}

void Main::startPreload() {
  applicationLoader_ = std::make_unique<rt::PackageLoader>(AssetManager::library());
  applicationLoader_->load(AssetManager::packagePlaces(APPLICATION_PACKAGE), [this](const rt::PackageLoadResult& result) {
    if (result.ok) {
      applicationFileIn_ = true;
      return;
    }
    rt::Loop::current().timers().cancel(preloadPoll_);
    preloadPoll_ = 0;
    logText("application file error: " + result.error);
    offerStartupRetry([this] { startPreload(); });
  });
  preloadPoll_ = rt::Loop::current().timers().every(1, [this] { preloadTick(); });
}

// The file's definitions are taken apart after its last byte is read, so preloading ends when the
// loader has joined them, not when the byte count is complete; the number still shows the bytes.
void Main::preloadTick() {
  const double loaded = static_cast<double>(applicationLoader_->bytesLoaded());
  const double total = static_cast<double>(applicationLoader_->bytesTotal());
  setLoadingPercent(loaded * 100 / total);
  if (!applicationFileIn_) return;
  rt::Loop::current().timers().cancel(preloadPoll_);
  preloadPoll_ = 0;
  preloaded();
}

void Main::preloaded() {
  listeners_.on<GlobalEvent>(Globals::getInstance(), GlobalEvent::ON_OPEN_WINDOW, [this](GlobalEvent& e) { windows->open(e); });
  logText("App Preloaded");
  loadInitialData();
}

void Main::loadInitialData() {
  nextState();
  startup_ = AppData::getInstance().connectFirst({
      {AppDataEvent::ON_INITIAL_DATA_LOADED,
       [this](rt::Event&) {
         logText("Initial data loaded");
         loadApplicationAssets();
       }},
      {AppDataEvent::ON_ERROR,
       [](rt::Event& e) {
         logText("Initial data load error");
         if (auto* failure = dynamic_cast<AppDataEvent*>(&e)) logText(failure->errmsg);
       }},
  });
  AppData::loadInitialData();
}

void Main::loadApplicationAssets() {
  nextState();
  AssetManager::setTarget(assetsHolder_mc);
  AssetManager::init();
  requestApplicationAssets();
}

void Main::requestApplicationAssets() {
  startup_ = AssetManager::whenLoaded(
      AssetManager::APP_ASSETS,
      [this] {
        startup_.clear();
        logText("initial assets loadeds");
        initSocialNetwork();
      },
      [this](const std::string&) {
        startup_.clear();
        logText("initial assets error");
        offerStartupRetry([this] { requestApplicationAssets(); });
      });
  AssetManager::loadAssets(AssetManager::APP_ASSETS);
}

// A start-up that cannot go on says so in a few friendly words and tries again on a press, so
// the child is never left before a number that does not move.
void Main::offerStartupRetry(std::function<void()> retry) {
  if (!mainLoader) return;
  mainLoader->showProblem(STARTUP_PROBLEM_TEXT);
  stage_.once(rt::PointerEvent::POINTER_UP, [this, retry = std::move(retry)](rt::Event&) {
    logText("start-up tried again");
    if (mainLoader) mainLoader->hideProblem();
    retry();
  });
}

void Main::initSocialNetwork() {
  nextState();
  logText("Init Facebook");
  if (rt::SocialExtension::isSupported()) {
    logText("Facebook supported");
    rt::SocialExtension::init(settings::kFacebookAppId, false);
    rt::SocialExtension::activateApp();
  } else {
    logText("Facebook not supported");
  }
  awaitLoadingScreen();
}

void Main::awaitLoadingScreen() {
  mainLoader->once(SectionMainLoaderMC::ON_PERCENT_COMPLETE, [this](rt::Event&) {
    mainLoader.reset();
    build();
  });
  setLoadingPercent(100);
}

void Main::build() {
  logText("build");
  header = layoutClip<HeaderMC>("header_mc");
  headerHolder_mc->addChild(header);
  windows->setHeader(header);
  listeners_.on<GlobalEvent>(Globals::getInstance(), GlobalEvent::ON_OPEN_SECTION, [this](GlobalEvent& e) { onOpenSection(e); });
  AppManager::mainInstance = this;
  AppManager::init();
}

void Main::setLoadingPercent(double phasePercent) {
  if (std::isnan(phasePercent) || !mainLoader) return;
  const double p = PavikFunctions::getLimitedValue(phasePercent, 0, 100);
  const auto k = static_cast<std::size_t>(_state);
  mainLoader->setPercent(v_percents[k] + (v_percents[k + 1] - v_percents[k]) * p / 100);
}

void Main::nextState() {
  _state += 1;
  setLoadingPercent(0);
}

// ---------------------------------------------------------------- resize

void Main::applyResize(double W, double H) { scaler_->apply(W, H); }

// ---------------------------------------------------------------- screen change

void Main::onOpenSection(GlobalEvent& e) {
  // Two changes at once would put two curtains over one switch; the later request is dropped.
  if (nextSection) {
    logText("screen change under way, request ignored: " + e.sectionName);
    return;
  }
  auto next = createSection(e.sectionName, e.sectionParams);
  if (!next) {
    logText("no screen named " + e.sectionName);
    return;
  }
  nextSection = next;
  nextSectionName_ = e.sectionName;
  e.section_mc = next;
  if (currentSection) {
    closeCurrentSection();
  } else {
    openCurtain();
  }
}

void Main::closeCurrentSection() {
  Globals::progress();
  header->disable();
  currentSection->disable();
  currentSection->once(SectionEvent::ON_SECTION_CLOSED, [this](rt::Event&) {
    openCurtain();
    Globals::complete();
  });
  currentSection->close();
}

void Main::openCurtain() {
  Globals::progress();
  transition = layoutClip<SectionTransitionMC>("sectionTransition_mc");
  transitionHolder_mc->addChild(transition);
  transition->once(SectionTransitionMC::ON_TRANSITION_MIDDLE, [this](rt::Event&) { curtainCovers(); });
  transition->open();
}

void Main::curtainCovers() {
  if (!nextSection->mustLoad()) {
    switchSections();
    return;
  }
  transition->once(SectionTransitionMC::ON_CARGANDO_IN, [this](rt::Event&) { loadNextSection(); });
  transition->openCargando();
}

void Main::loadNextSection(int attempt) {
  sectionLoad_ = nextSection->connectFirst({
      {SectionEvent::ON_SECTION_LOADED, [this](rt::Event&) { liftCurtain(); }},
      {SectionEvent::ON_SECTION_LOAD_ERROR,
       [this, attempt](rt::Event&) {
         rt::debugOutput("NEXT SECTION LOAD ERROR!!!");
         if (attempt < SECTION_LOAD_ATTEMPTS) {
           loadNextSection(attempt + 1);
         } else {
           returnFromFailedLoad();
         }
       }},
  });
  nextSection->load();
}

void Main::liftCurtain() {
  transition->once(SectionTransitionMC::ON_CARGANDO_OUT, [this](rt::Event&) { switchSections(); });
  transition->closeCargando();
}

// The screen asked for cannot be shown: the curtain lifts on a new copy of the screen the child
// came from (the world map when that was the loading screen), and input works again.
void Main::returnFromFailedLoad() {
  const bool cameFromAScreen = !currentSectionName_.empty();
  std::string back = cameFromAScreen ? currentSectionName_ : FALLBACK_SECTION;
  auto fallback = createSection(back, cameFromAScreen ? currentSection->sectionParams : Params::object());
  if (!fallback || fallback->mustLoad()) {
    back = FALLBACK_SECTION;
    fallback = createSection(back, Params::object());
  }
  logText("screen " + nextSectionName_ + " could not be loaded, back to " + back);
  if (!fallback) return;
  nextSection = fallback;
  nextSectionName_ = back;
  liftCurtain();
}

std::shared_ptr<OrvanSectionMC> Main::createSection(const std::string& name, const Params& params) {
  auto section = std::dynamic_pointer_cast<OrvanSectionMC>(AssetManager::library().createClip("section_" + name + "_mc"));
  if (section) section->sectionParams = params;
  return section;
}

void Main::switchSections() {
  if (currentSection) {
    currentSection->dispose();
    sectionsHolder_mc->removeChild(currentSection.get());
    currentSection.reset();
  }
  sectionsHolder_mc->addChild(nextSection);
  nextSection->init();
  header->setNewConfig(nextSection->headerConfig);
  // The new screen's large pictures decode off the loop while the curtain still covers it, so
  // no frame of the change waits for them.
  stage_.decodeAhead(*nextSection, [self = weak_from_this(), this] {
    if (self.lock()) closeCurtain();
  });
}

void Main::closeCurtain() {
  transition->once(SectionTransitionMC::ON_TRANSITION_OUT, [this](rt::Event&) { curtainGone(); });
  transition->close();
}

void Main::curtainGone() {
  auto leaving = std::move(transition);  // kept until its own report has been handled
  transitionHolder_mc->removeChild(leaving.get());
  nextSection->once(SectionEvent::ON_SECTION_OPENED, [this](rt::Event&) { nextSectionOpened(); });
  nextSection->open();
  rt::Loop::current().post([leaving] {});
}

void Main::nextSectionOpened() {
  currentSection = std::move(nextSection);
  nextSection.reset();
  currentSectionName_ = std::move(nextSectionName_);
  nextSectionName_.clear();
  currentSection->enable();
  header->enable();
  Globals::complete();
}
