#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "home/header/HeaderMC.h"
#include "home/sectiontransition/SectionMainLoaderMC.h"
#include "home/sectiontransition/SectionTransitionMC.h"
#include "kit/windows/WindowEvent.h"
#include "kit/windows/WindowMC.h"
#include "runtime/Debug.h"
#include "runtime/Library.h"
#include "runtime/Storage.h"
#include "sections/SectionInicioMC.h"

namespace {

using shelltest::App;

// A screen of the test's own, to watch the order of the calls the shell makes.
class ProbeSectionMC : public OrvanSectionMC {
 public:
  static inline std::vector<std::string> calls;
  static inline bool oldScreenGoneAtInit = false;
  static inline std::shared_ptr<HeaderConfig> headerAtInit;

  void init() override {
    OrvanSectionMC::init();
    calls.push_back("init");
    auto* holder = Main::MAININSTANCE->sectionsHolder_mc.get();
    oldScreenGoneAtInit = holder->numChildren() == 1 && holder->getChildAt(0).get() == this;
    headerAtInit = Main::MAININSTANCE->header->config();
    headerConfig->showHeader = true;
    headerConfig->showVolver = true;
  }
  void open() override {
    calls.push_back(Main::MAININSTANCE->transition ? "open under the curtain" : "open");
    OrvanSectionMC::open();
  }
  void enable() override { calls.push_back("enable"); }
  void disable() override { calls.push_back("disable"); }
};

class ProbeMacroSectionMC : public ProbeSectionMC {
 public:
  ProbeMacroSectionMC() { assetSwf = AssetManager::MACRO1_ASSETS; }
};

// A screen with an opening animation of its own, which the test ends by hand.
class ProbeAnimatedSectionMC : public ProbeSectionMC {
 public:
  ProbeAnimatedSectionMC() { anim_open = true; }
  void reportOpened() { opened(); }
};

void addProbeScreens() {
  auto& library = AssetManager::library();
  library.classes().bind<ProbeSectionMC>("ProbeSectionMC");
  library.classes().bind<ProbeMacroSectionMC>("ProbeMacroSectionMC");
  library.classes().bind<ProbeAnimatedSectionMC>("ProbeAnimatedSectionMC");
  rt::PackageContents p;
  p.name = "probe";
  for (auto [linkage, cls] : {std::pair{"section_probe_mc", "ProbeSectionMC"}, {"section_probeMacro_mc", "ProbeMacroSectionMC"},
                              {"section_probeAnimated_mc", "ProbeAnimatedSectionMC"}}) {
    auto clip = std::make_shared<rt::ClipDefinition>();
    clip->className = cls;
    p.symbols.emplace_back(linkage, clip);
  }
  ASSERT_FALSE(library.join(std::move(p)).has_value());
  ProbeSectionMC::calls.clear();
}

class Navigation : public ::testing::Test {
 protected:
  App app;
  void SetUp() override {
    ASSERT_TRUE(app.reach<SectionInicioMC>());
    addProbeScreens();
  }
  // Ticks through a screen change, noting whether the curtain showed its loading indicator.
  bool changeTo(const std::string& name) {
    auto requested = Globals::openSection(name);
    EXPECT_TRUE(requested);
    bool indicatorShown = false;
    EXPECT_TRUE(app.tickUntil([&] {
      if (auto t = app.main->transition)
        if (auto c = t->child<rt::MovieClip>("cargando_mc")) indicatorShown |= c->visible();
      return app.main->currentSection == requested && !Globals::onProgress();
    }));
    return indicatorShown;
  }
};

TEST_F(Navigation, ScreenChangeRunsItsStepsInOrder) {
  auto old = app.main->currentSection;
  auto next = std::dynamic_pointer_cast<ProbeSectionMC>(Globals::openSection("probe"));
  ASSERT_TRUE(next);
  EXPECT_EQ(app.main->nextSection, next);
  EXPECT_TRUE(Globals::onProgress());
  EXPECT_TRUE(app.tickUntil([&] { return app.main->currentSection == next; }));
  EXPECT_FALSE(Globals::onProgress());
  EXPECT_TRUE(ProbeSectionMC::oldScreenGoneAtInit);
  EXPECT_NE(ProbeSectionMC::headerAtInit, next->headerConfig);  // the header takes the record after init
  EXPECT_EQ(app.main->header->config(), next->headerConfig);
  EXPECT_TRUE(app.main->header->visible());
  EXPECT_EQ(ProbeSectionMC::calls, (std::vector<std::string>{"init", "open", "enable"}));
  EXPECT_EQ(old->parent(), nullptr);
  EXPECT_FALSE(app.main->transition);

  // Requesting the screen on show makes a new one with a fresh record.
  ProbeSectionMC::calls.clear();
  auto again = std::dynamic_pointer_cast<ProbeSectionMC>(Globals::openSection("probe"));
  ASSERT_TRUE(again);
  EXPECT_NE(again, next);
  EXPECT_EQ(ProbeSectionMC::calls, (std::vector<std::string>{"disable"}));
  EXPECT_TRUE(app.tickUntil([&] { return app.main->currentSection == again && !Globals::onProgress(); }));
  EXPECT_NE(again->headerConfig, next->headerConfig);
}

TEST_F(Navigation, AScreenWithItsOwnOpeningIsEnabledWhenItReportsOpenedAndOnlyOnce) {
  auto next = std::dynamic_pointer_cast<ProbeAnimatedSectionMC>(Globals::openSection("probeAnimated"));
  ASSERT_TRUE(next);
  ASSERT_TRUE(app.tickUntil([&] { return next->parent() && !app.main->transition; }));
  app.h.tick(30);  // its animation runs: no input yet
  EXPECT_EQ(ProbeSectionMC::calls, (std::vector<std::string>{"init", "open"}));
  EXPECT_TRUE(Globals::onProgress());
  EXPECT_EQ(app.main->nextSection, next);

  next->reportOpened();
  EXPECT_EQ(ProbeSectionMC::calls, (std::vector<std::string>{"init", "open", "enable"}));
  EXPECT_EQ(app.main->currentSection, next);
  EXPECT_FALSE(Globals::onProgress());
  next->reportOpened();  // a repeated report changes nothing
  EXPECT_EQ(ProbeSectionMC::calls, (std::vector<std::string>{"init", "open", "enable"}));
  EXPECT_FALSE(Globals::onProgress());
  EXPECT_EQ(Globals::busyCount(), 0);
}

TEST_F(Navigation, UnknownScreenOrWindowChangesNothing) {
  auto current = app.main->currentSection;
  EXPECT_FALSE(Globals::openSection("noExiste"));
  EXPECT_EQ(Main::loggedLines().back(), "no screen named noExiste");
  EXPECT_FALSE(Globals::openWindow("noExiste"));
  EXPECT_EQ(Main::loggedLines().back(), "no window named noExiste");
  app.h.tick(5);
  EXPECT_EQ(app.main->currentSection, current);
  EXPECT_FALSE(Globals::onProgress());
  EXPECT_EQ(app.main->totWindows, 0u);
}

TEST_F(Navigation, LoadingIndicatorOnlyOnTheFirstVisitToAPackageScreen) {
  EXPECT_FALSE(AssetManager::isAssetLoaded(AssetManager::MACRO1_ASSETS));
  EXPECT_TRUE(changeTo("probeMacro"));
  EXPECT_TRUE(AssetManager::isAssetLoaded(AssetManager::MACRO1_ASSETS));
  EXPECT_FALSE(changeTo("probe"));
  EXPECT_FALSE(changeTo("probeMacro"));
}

TEST_F(Navigation, WindowAskedForFromAClosedHandlerKeepsTheCover) {
  auto first = Globals::openWindow("acercaDe");
  ASSERT_TRUE(first);
  EXPECT_EQ(app.main->totWindows, 1u);
  app.h.advanceTime(1100);
  EXPECT_NEAR(app.main->windowsCover_mc->alpha(), Main::COVER_ALPHA, 1e-9);
  EXPECT_FALSE(Globals::onProgress());
  std::shared_ptr<WindowMC> second;
  first->once(WindowEvent::ON_WINDOW_CLOSED, [&](rt::Event&) {
    EXPECT_TRUE(Globals::onProgress());
    second = Globals::openWindow("acercaDe");
  });
  first->close();
  bool coverAlwaysUp = true;
  for (int i = 0; i < 60; ++i) {
    app.h.tick();
    coverAlwaysUp &= app.main->windowsCover_mc->visible() && app.main->windowsCover_mc->alpha() > 0.8;
  }
  EXPECT_TRUE(second);
  EXPECT_TRUE(coverAlwaysUp);
  EXPECT_EQ(app.main->totWindows, 1u);
  EXPECT_EQ(first->parent(), nullptr);
  EXPECT_FALSE(Globals::onProgress());
}

TEST_F(Navigation, WindowOpenedWhileTheCoverFadesBringsItBack) {
  auto first = Globals::openWindow("acercaDe");
  app.h.advanceTime(1100);
  first->close();
  app.h.advanceTime(400);  // closed; the cover is fading out
  EXPECT_EQ(app.main->totWindows, 0u);
  EXPECT_LT(app.main->windowsCover_mc->alpha(), Main::COVER_ALPHA);
  EXPECT_TRUE(app.main->windowsCover_mc->visible());
  Globals::openWindow("acercaDe");
  app.h.advanceTime(1200);
  EXPECT_TRUE(app.main->windowsCover_mc->visible());
  EXPECT_NEAR(app.main->windowsCover_mc->alpha(), Main::COVER_ALPHA, 1e-9);
  EXPECT_FALSE(Globals::onProgress());
}

// Nothing can go on without the screen's package: the curtain stays closed over the old screen,
// with its indicator, and every control refuses input.
TEST_F(Navigation, AScreenWhosePackageFailsLeavesTheCurtainClosedOverTheOldScreen) {
  const auto folder = std::filesystem::temp_directory_path() / ("aventura-bad-macro1-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "macro1_assets.pkg") << "not a package";
  rt::Storage::redirectInstallFolder(folder);
  std::vector<std::string> debugLines;
  const auto previousSink = rt::setDebugSink([&](const std::string& line) { debugLines.push_back(line); });
  const auto oldScreen = app.main->currentSection;

  ASSERT_TRUE(Globals::openSection("probeMacro"));
  const bool reported = app.tickUntil([&] {
    return std::find(debugLines.begin(), debugLines.end(), "NEXT SECTION LOAD ERROR!!!") != debugLines.end();
  });
  app.h.tick(120);
  rt::setDebugSink(previousSink);
  rt::Storage::redirectInstallFolder(std::filesystem::current_path());
  std::filesystem::remove_all(folder);

  EXPECT_TRUE(reported);
  EXPECT_TRUE(Globals::onProgress());
  ASSERT_TRUE(app.main->transition);
  auto indicator = app.main->transition->child<rt::MovieClip>("cargando_mc");
  ASSERT_TRUE(indicator);
  EXPECT_TRUE(indicator->visible());
  EXPECT_EQ(indicator->currentFrame(), 35);
  EXPECT_EQ(app.main->currentSection, oldScreen);
  EXPECT_EQ(oldScreen->parent(), app.main->sectionsHolder_mc.get());
  EXPECT_TRUE(std::find(ProbeSectionMC::calls.begin(), ProbeSectionMC::calls.end(), "init") == ProbeSectionMC::calls.end());
}

TEST(StartupFailure, MissingApplicationAssetsLeaveTheChildOnTheLoadingScreenAt30) {
  const auto folder = std::filesystem::temp_directory_path() / ("aventura-no-assets-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  for (const char* name : {"boot.pkg", "application.pkg", "application.json"})
    std::filesystem::copy_file(name, folder / name, std::filesystem::copy_options::overwrite_existing);
  App app;  // the fixture points at the build folder; point it elsewhere before the load starts
  rt::Storage::redirectInstallFolder(folder);
  app.h.tick(300);
  const auto& lines = Main::loggedLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "initial assets error"), lines.end());
  EXPECT_EQ(std::find(lines.begin(), lines.end(), "build"), lines.end());
  auto loader = std::dynamic_pointer_cast<SectionMainLoaderMC>(app.main->currentSection);
  ASSERT_TRUE(loader);
  EXPECT_EQ(loader->tmpPercent(), 30);
  std::filesystem::remove_all(folder);
}

}  // namespace
