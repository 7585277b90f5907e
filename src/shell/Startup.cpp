/*
 * Brings the application up in a chain of asynchronous steps: boot package and loading screen,
 * application package, initial data, application assets, social network, and last the wait for the
 * loading number to arrive. makeLoadingScreen() must come before run(), because the number, the
 * problem notice and the final wait all work on mainLoader. From the initial data on, each step
 * first moves to its slice of the percent, and steps_ holds the listeners of the step under way. A
 * failed application package or asset load offers a retry of that step alone.
 */
#include "shell/Startup.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "BuildSettings.h"
#include "data/AppData.h"
#include "events/AppDataEvent.h"
#include "home/sectiontransition/SectionMainLoaderMC.h"
#include "kit/logger/LogBook.h"
#include "managers/AssetManager.h"
#include "runtime/Background.h"
#include "runtime/Loop.h"
#include "runtime/PackageReader.h"
#include "runtime/PointerEvent.h"
#include "runtime/SocialExtension.h"
#include "runtime/Stage.h"
#include "runtime/Storage.h"
#include "shell/LayoutClip.h"

std::future<Startup::BootPackage> Startup::readBootPackageAhead() {
  rt::PackageReader::prepareDecoding();
  return rt::startInBackground([] { return readBootPackage(); });
}

Startup::Startup(rt::Stage& stage, std::shared_ptr<rt::Container> assetsHolder)
    : stage_(stage), assetsHolder_(std::move(assetsHolder)) {}

// The timer's callback holds a bare pointer to this object, so it must not outlive it.
Startup::~Startup() { stopPreloadPoll(); }

// The loading screen and the font come in a small package read before anything is shown. Its
// pictures are decoded here, not when first drawn: the loading screen is drawn at once.
Startup::BootPackage Startup::readBootPackage() {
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

// readBootPackage() may run in the background and only returns its outcome; the library and the
// log are touched here, by the caller that takes the result. A failure to read or to join is
// logged and start-up goes on, with an empty loading screen if the layout's clip is lacking.
void Startup::joinBootPackage(BootPackage boot) {
  if (boot.contents) {
    const auto joinError = AssetManager::library().join(std::move(*boot.contents));
    if (!joinError) return;
    boot.error = *joinError;
  }
  LogBook::write("boot package error: " + boot.error);
}

std::shared_ptr<SectionMainLoaderMC> Startup::makeLoadingScreen(std::future<BootPackage> boot) {
  // A valid future is waited for until the background read ends; a default-made one is not valid,
  // so the package is read on the spot.
  joinBootPackage(boot.valid() ? boot.get() : readBootPackage());
  mainLoader = layoutClip<SectionMainLoaderMC>("section_mainLoader_mc");
  return mainLoader;
}

void Startup::run(std::function<void()> preloaded, std::function<void()> done) {
  preloaded_ = std::move(preloaded);
  done_ = std::move(done);
  startPreload();
}

void Startup::setLoadingPercent(double phasePercent) {
  // NaN comes from 0 * 100 / 0 while the loader knows no sizes yet; dropping it leaves the last
  // number on show.
  if (std::isnan(phasePercent) || !mainLoader) return;
  mainLoader->setPercent(progress_.overallPercent(phasePercent));
}

void Startup::nextState() {
  progress_.nextPhase();
  // Zero percent of the new phase is the start of its slice: entering the second phase shows 20.
  setLoadingPercent(0);
}

void Startup::startPreload() {
  applicationLoader_ = std::make_unique<rt::PackageLoader>(AssetManager::library());
  applicationLoader_->load(AssetManager::packagePlaces(APPLICATION_PACKAGE), [this](const rt::PackageLoadResult& result) {
    if (result.ok) {
      // Only a flag is set here; the next tick of the poll carries the chain on, outside the
      // loader's callback.
      applicationFileIn_ = true;
      return;
    }
    // The retry starts a poll of its own, so this one has to end first.
    stopPreloadPoll();
    LogBook::write("application file error: " + result.error);
    offerStartupRetry([this] { startPreload(); });
  });
  preloadPoll_ = rt::Loop::current().timers().every(1, [this] { preloadTick(); });
}

void Startup::stopPreloadPoll() {
  // The loop may already be gone when the destructor gets here. The zero left below marks that no
  // timer runs, so stopping twice does no harm.
  if (preloadPoll_ && rt::Loop::exists()) rt::Loop::current().timers().cancel(preloadPoll_);
  preloadPoll_ = 0;
}

// The file's definitions are taken apart after its last byte is read, so preloading ends when the
// loader has joined them, not when the byte count is complete; the number still shows the bytes.
void Startup::preloadTick() {
  const double loaded = static_cast<double>(applicationLoader_->bytesLoaded());
  const double total = static_cast<double>(applicationLoader_->bytesTotal());
  // 512 of 2048 bytes give 25, which the first phase's slice of 0 to 20 turns into 5 overall.
  setLoadingPercent(loaded * 100 / total);
  if (!applicationFileIn_) return;
  // Stopped before moving on, so that no later tick can start the following steps a second time.
  stopPreloadPoll();
  preloaded_();
  LogBook::write("App Preloaded");
  loadInitialData();
}

void Startup::loadInitialData() {
  nextState();
  steps_ = AppData::getInstance().connectFirst({
      {AppDataEvent::ON_INITIAL_DATA_LOADED,
       [this](rt::Event&) {
         LogBook::write("Initial data loaded");
         loadApplicationAssets();
       }},
      {AppDataEvent::ON_ERROR,
       [](rt::Event& e) {
         LogBook::write("Initial data load error");
         // The handler receives the base event; the message exists only in the derived one, hence
         // the checked cast.
         if (auto* failure = dynamic_cast<AppDataEvent*>(&e)) LogBook::write(failure->errmsg);
       }},
  });
  AppData::loadInitialData();
}

void Startup::loadApplicationAssets() {
  nextState();
  AssetManager::setTarget(assetsHolder_);
  AssetManager::init();
  // Kept apart from the lines above so that a retry repeats only the request: running nextState()
  // again would push the number into the next phase's slice.
  requestApplicationAssets();
}

void Startup::requestApplicationAssets() {
  steps_ = AssetManager::whenLoaded(
      AssetManager::APP_ASSETS,
      [this] {
        steps_.clear();
        LogBook::write("initial assets loadeds");
        initSocialNetwork();
      },
      [this](const std::string&) {
        steps_.clear();
        LogBook::write("initial assets error");
        offerStartupRetry([this] { requestApplicationAssets(); });
      });
  AssetManager::loadAssets(AssetManager::APP_ASSETS);
}

// A start-up that cannot go on says so in a few friendly words and tries again on a press, so
// the child is never left before a number that does not move.
void Startup::offerStartupRetry(std::function<void()> retry) {
  if (!mainLoader) return;
  mainLoader->showProblem(STARTUP_PROBLEM_TEXT);
  // The listener is on the stage, so the press need not hit the notice, and it is one-shot, so one
  // press starts one retry.
  retry_ = stage_.connectOnce(rt::PointerEvent::POINTER_UP, [this, retry = std::move(retry)](rt::Event&) {
    LogBook::write("start-up tried again");
    if (mainLoader) mainLoader->hideProblem();
    retry();
  });
}

void Startup::initSocialNetwork() {
  nextState();
  LogBook::write("Init Facebook");
  if (rt::SocialExtension::isSupported()) {
    LogBook::write("Facebook supported");
    rt::SocialExtension::init(settings::kFacebookAppId, false);
    rt::SocialExtension::activateApp();
  } else {
    LogBook::write("Facebook not supported");
  }
  awaitLoadingScreen();
}

void Startup::awaitLoadingScreen() {
  // Connected before the 100 is set below, since that is what leads to the event. Start-up
  // therefore ends when the screen reports its number complete, not when the last work is done.
  // Once mainLoader is released, later percents and retry offers do nothing.
  steps_.once(*mainLoader, SectionMainLoaderMC::ON_PERCENT_COMPLETE, [this](rt::Event&) {
    mainLoader.reset();
    done_();
  });
  setLoadingPercent(100);
}
