/*
 * Follows screen changes, windows and start-up in the real shell, mostly with probe screens that
 * write down the calls they receive. The probes are registered by class name in the asset library,
 * so the shell creates them just as it creates its own screens. A change begins with
 * Globals::openSection and is over when the navigator's current section is the requested object
 * and nothing is in progress; the tests tick the app until then. Windows are watched through the
 * stack's count and the cover's alpha. Failing packages are produced by sending the install folder
 * to a scratch folder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <functional>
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
#include "runtime/Picture.h"
#include "runtime/RenderContext.h"
#include "runtime/Stage.h"
#include "runtime/Storage.h"
#include "shell/WindowStack.h"
#include "runtime/TextField.h"
#include "sections/SectionCasaBuhoMC.h"
#include "sections/SectionInicioMC.h"
#include "support/DebugLines.h"
#include "support/ScratchFolder.h"
#include "sections/SectionMacroMC.h"

namespace {

using shelltest::App;

// A screen of the test's own, to watch the order of the calls the shell makes.
class ProbeSectionMC : public OrvanSectionMC {
 public:
  // Static, because the shell creates the screens and a test has no object of its own to hand a
  // recorder to. All probe types share the list, so it must be emptied between tests.
  static inline std::vector<std::string> calls;
  static inline bool oldScreenGoneAtInit = false;
  static inline std::shared_ptr<HeaderConfig> headerAtInit;
  // The application's root, which the probe looks at.
  static inline Main* root = nullptr;

  void init() override {
    OrvanSectionMC::init();
    calls.push_back("init");
    auto* holder = root->sectionsHolder_mc.get();
    // True only if this screen is the sole child of the holder, which means the old screen was
    // removed before init ran.
    oldScreenGoneAtInit = holder->numChildren() == 1 && holder->getChildAt(0).get() == this;
    // Remembers which record the header has during init. It must still be another one, so that the
    // settings made below are in place when the header takes this screen's record.
    headerAtInit = root->header->config();
    headerConfig->showHeader = true;
    headerConfig->showVolver = true;
  }
  void open() override {
    // Noted before the base call, so whatever the base open sets off, such as enable, is listed
    // after it. The text differs while a transition exists, which makes an opening that comes too
    // early visible in the list.
    calls.push_back(root->navigator->transition ? "open under the curtain" : "open");
    OrvanSectionMC::open();
  }
  // This and disable only take note; the base versions are not called.
  void enable() override { calls.push_back("enable"); }
  void disable() override { calls.push_back("disable"); }
};

class ProbeMacroSectionMC : public ProbeSectionMC {
 public:
  // Set in the constructor, because the package has to be known and loaded before init is called.
  ProbeMacroSectionMC() { assetSwf = AssetManager::MACRO1_ASSETS; }
};

// A screen with an opening animation of its own, which the test ends by hand.
class ProbeAnimatedSectionMC : public ProbeSectionMC {
 public:
  // Tells the shell to wait for opened() instead of enabling the screen by itself.
  ProbeAnimatedSectionMC() { anim_open = true; }
  void reportOpened() { opened(); }
};

// A window that closes before it has reported itself opened, and reports it late.
class ProbeHastyWindowMC : public WindowMC {
 public:
  static inline int enables = 0;
  // Goes through the whole life of a window within one call, so openWindow returns with the window
  // already finished.
  void open() override {
    close();
    closed();
    opened();
  }
  void enable() override { ++enables; }
};

// Binds each class name to its type, then joins a package whose clips carry those names. The
// linkage is built from the screen's name: openSection("probe") finds section_probe_mc, whose
// class is ProbeSectionMC, and windows use the window_ prefix in the same way.
void addProbeScreens() {
  auto& library = AssetManager::library();
  library.classes().bind<ProbeHastyWindowMC>("ProbeHastyWindowMC");
  library.classes().bind<ProbeSectionMC>("ProbeSectionMC");
  library.classes().bind<ProbeMacroSectionMC>("ProbeMacroSectionMC");
  library.classes().bind<ProbeAnimatedSectionMC>("ProbeAnimatedSectionMC");
  rt::PackageContents p;
  p.name = "probe";
  for (auto [linkage, cls] : {std::pair{"section_probe_mc", "ProbeSectionMC"}, {"section_probeMacro_mc", "ProbeMacroSectionMC"},
                              {"section_probeAnimated_mc", "ProbeAnimatedSectionMC"},
                              {"window_probeHasty_mc", "ProbeHastyWindowMC"}}) {
    auto clip = std::make_shared<rt::ClipDefinition>();
    clip->className = cls;
    p.symbols.emplace_back(linkage, clip);
  }
  // join returns an error if it fails; without these symbols every later request for a probe would
  // be turned down.
  ASSERT_FALSE(library.join(std::move(p)).has_value());
  ProbeSectionMC::calls.clear();
}

class Navigation : public ::testing::Test {
 protected:
  App app;
  void SetUp() override {
    ASSERT_TRUE(app.reach<SectionInicioMC>());
    // The library is renewed with each App, so the probes are added again for every test, after
    // start-up is over.
    addProbeScreens();
    // A plain pointer, valid only while this test's app lives; each SetUp replaces it.
    ProbeSectionMC::root = app.main.get();
  }
  // Ticks through a screen change, noting whether the curtain showed its loading indicator.
  bool changeTo(const std::string& name) {
    // The returned object is kept and compared by identity below, so an older screen of the same
    // name cannot pass for the new one.
    auto requested = Globals::openSection(name);
    EXPECT_TRUE(requested);
    bool indicatorShown = false;
    EXPECT_TRUE(app.tickUntil([&] {
      // The indicator may show for only part of the change, so one sighting in any tick is enough.
      // The transition exists only during the change, hence the null checks.
      if (auto t = app.main->navigator->transition)
        if (auto c = t->child<rt::MovieClip>("cargando_mc")) indicatorShown |= c->visible();
      return app.main->navigator->currentSection == requested && !Globals::onProgress();
    }));
    return indicatorShown;
  }
};

TEST_F(Navigation, ScreenChangeRunsItsStepsInOrder) {
  auto old = app.main->navigator->currentSection;
  auto next = std::dynamic_pointer_cast<ProbeSectionMC>(Globals::openSection("probe"));
  ASSERT_TRUE(next);
  // Until the change is over the requested screen is held as the next one, and the busy state
  // keeps input away.
  EXPECT_EQ(app.main->navigator->nextSection, next);
  EXPECT_TRUE(Globals::onProgress());
  EXPECT_TRUE(app.tickUntil([&] { return app.main->navigator->currentSection == next; }));
  EXPECT_FALSE(Globals::onProgress());
  EXPECT_TRUE(ProbeSectionMC::oldScreenGoneAtInit);
  EXPECT_NE(ProbeSectionMC::headerAtInit, next->headerConfig);  // the header takes the record after init
  EXPECT_EQ(app.main->header->config(), next->headerConfig);
  EXPECT_TRUE(app.main->header->visible());
  // A plain "open" shows that the curtain had already gone when the screen was opened.
  EXPECT_EQ(ProbeSectionMC::calls, (std::vector<std::string>{"init", "open", "enable"}));
  EXPECT_EQ(old->parent(), nullptr);
  EXPECT_FALSE(app.main->navigator->transition);

  // Requesting the screen on show makes a new one with a fresh record.
  ProbeSectionMC::calls.clear();
  auto again = std::dynamic_pointer_cast<ProbeSectionMC>(Globals::openSection("probe"));
  ASSERT_TRUE(again);
  EXPECT_NE(again, next);
  // The old screen is disabled within the request itself, before any tick, so it takes no more
  // presses while the curtain comes.
  EXPECT_EQ(ProbeSectionMC::calls, (std::vector<std::string>{"disable"}));
  EXPECT_TRUE(app.tickUntil([&] { return app.main->navigator->currentSection == again && !Globals::onProgress(); }));
  EXPECT_NE(again->headerConfig, next->headerConfig);
}

TEST_F(Navigation, AScreenWithItsOwnOpeningIsEnabledWhenItReportsOpenedAndOnlyOnce) {
  auto next = std::dynamic_pointer_cast<ProbeAnimatedSectionMC>(Globals::openSection("probeAnimated"));
  ASSERT_TRUE(next);
  // Waits until the screen is on the stage and the curtain gone; the navigator does not yet call
  // it current.
  ASSERT_TRUE(app.tickUntil([&] { return next->parent() && !app.main->navigator->transition; }));
  app.h.tick(30);  // its animation runs: no input yet
  EXPECT_EQ(ProbeSectionMC::calls, (std::vector<std::string>{"init", "open"}));
  EXPECT_TRUE(Globals::onProgress());
  EXPECT_EQ(app.main->navigator->nextSection, next);

  next->reportOpened();
  EXPECT_EQ(ProbeSectionMC::calls, (std::vector<std::string>{"init", "open", "enable"}));
  EXPECT_EQ(app.main->navigator->currentSection, next);
  EXPECT_FALSE(Globals::onProgress());
  next->reportOpened();  // a repeated report changes nothing
  EXPECT_EQ(ProbeSectionMC::calls, (std::vector<std::string>{"init", "open", "enable"}));
  EXPECT_FALSE(Globals::onProgress());
  // The exact count matters: a repeated report that lowered it again would take it below zero and
  // unbalance later changes.
  EXPECT_EQ(Globals::busyCount(), 0);
}

TEST_F(Navigation, UnknownScreenOrWindowChangesNothing) {
  auto current = app.main->navigator->currentSection;
  EXPECT_FALSE(Globals::openSection("noExiste"));
  // A refused request returns null, leaves a log line and raises no busy state, so the screen on
  // show stays usable.
  EXPECT_EQ(Main::loggedLines().back(), "no screen named noExiste");
  EXPECT_FALSE(Globals::openWindow("noExiste"));
  EXPECT_EQ(Main::loggedLines().back(), "no window named noExiste");
  app.h.tick(5);
  EXPECT_EQ(app.main->navigator->currentSection, current);
  EXPECT_FALSE(Globals::onProgress());
  EXPECT_EQ(app.main->windows->count(), 0u);
}

TEST_F(Navigation, AWindowThatClosesBeforeItReportsOpenedIsRemovedAndUncounted) {
  // The counter is static and would otherwise carry over from an earlier run of this test.
  ProbeHastyWindowMC::enables = 0;
  auto window = Globals::openWindow("probeHasty");
  // The pointer is valid although the window is already closed: the caller still gets the object,
  // but the stack has let go of it.
  ASSERT_TRUE(window);
  EXPECT_EQ(window->parent(), nullptr);
  EXPECT_EQ(app.main->windows->count(), 0u);
  EXPECT_FALSE(Globals::onProgress());
  EXPECT_EQ(ProbeHastyWindowMC::enables, 0);  // the late report changes nothing
  // Gives the cover time to fade, in case opening had begun to show it.
  app.h.advanceTime(1000);
  EXPECT_FALSE(app.main->windowsCover_mc->visible());
}

TEST_F(Navigation, LoadingIndicatorOnlyOnTheFirstVisitToAPackageScreen) {
  EXPECT_FALSE(AssetManager::isAssetLoaded(AssetManager::MACRO1_ASSETS));
  EXPECT_TRUE(changeTo("probeMacro"));
  EXPECT_TRUE(AssetManager::isAssetLoaded(AssetManager::MACRO1_ASSETS));
  // Leaves the package screen for one without a package, so that the next line is a true second
  // visit: the package is loaded by then and no indicator is needed.
  EXPECT_FALSE(changeTo("probe"));
  EXPECT_FALSE(changeTo("probeMacro"));
}

// Full-screen art would otherwise decode on the loop the first time it is drawn, in the middle of
// the curtain's run.
TEST_F(Navigation, AScreensLargePicturesDecodeBehindTheCurtainNotWhenFirstDrawn) {
  const rt::RenderContext* context = app.h.stage().renderContext();
  ASSERT_NE(context, nullptr);
  // The order matters: the last step reads its parameters from the topic screen that the step
  // before it has opened, and would have a null pointer without it.
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"world map", [this] { changeTo("mundo"); }},
      {"topic screen, its package loaded on the way", [this] { changeTo("macro1"); }},
      {"owl's house", [this] {
         Globals::openSection("casaBuho", app.sectionAs<SectionMacroMC>()->casaBuhoParams());
         EXPECT_TRUE(app.reach<SectionCasaBuhoMC>());
       }}};
  for (const auto& [step, change] : changes) {
    SCOPED_TRACE(step);
    // Both counters only grow, so each step is measured against its own starting values: none more
    // decoded on demand, at least one more decoded ahead.
    const std::uint64_t decodes = rt::Picture::decodesOnDemand();
    const std::uint64_t decodedAhead = context->picturesDecodedAhead();
    change();
    // Keeps drawing after the change, so a picture first needed late is counted as well.
    app.h.tick(30);
    EXPECT_EQ(rt::Picture::decodesOnDemand(), decodes);
    EXPECT_GT(context->picturesDecodedAhead(), decodedAhead);
  }
}

TEST_F(Navigation, WindowAskedForFromAClosedHandlerKeepsTheCover) {
  auto first = Globals::openWindow("acercaDe");
  ASSERT_TRUE(first);
  EXPECT_EQ(app.main->windows->count(), 1u);
  // Long enough for the window to open and the cover to reach its full alpha.
  app.h.advanceTime(1100);
  EXPECT_NEAR(app.main->windowsCover_mc->alpha(), WindowStack::COVER_ALPHA, 1e-9);
  EXPECT_FALSE(Globals::onProgress());
  std::shared_ptr<WindowMC> second;
  // The handler runs while the first window is still closing, so the shell is busy. The second
  // window must be counted before the stack decides that it is empty and fades the cover.
  first->once(WindowEvent::ON_WINDOW_CLOSED, [&](rt::Event&) {
    EXPECT_TRUE(Globals::onProgress());
    second = Globals::openWindow("acercaDe");
  });
  first->close();
  bool coverAlwaysUp = true;
  for (int i = 0; i < 60; ++i) {
    app.h.tick();
    // Checked on every tick, since a short dip of the cover would not be seen in the final state.
    coverAlwaysUp &= app.main->windowsCover_mc->visible() && app.main->windowsCover_mc->alpha() > 0.8;
  }
  EXPECT_TRUE(second);
  EXPECT_TRUE(coverAlwaysUp);
  // One window and not two: the first has been taken off and only the one opened by the handler
  // remains.
  EXPECT_EQ(app.main->windows->count(), 1u);
  EXPECT_EQ(first->parent(), nullptr);
  EXPECT_FALSE(Globals::onProgress());
}

TEST_F(Navigation, WindowOpenedWhileTheCoverFadesBringsItBack) {
  auto first = Globals::openWindow("acercaDe");
  app.h.advanceTime(1100);
  first->close();
  app.h.advanceTime(400);  // closed; the cover is fading out
  EXPECT_EQ(app.main->windows->count(), 0u);
  // Partly faded but still visible: the fade-out is under way, and the next window has to turn it
  // round.
  EXPECT_LT(app.main->windowsCover_mc->alpha(), WindowStack::COVER_ALPHA);
  EXPECT_TRUE(app.main->windowsCover_mc->visible());
  Globals::openWindow("acercaDe");
  // Also outlasts the rest of the old fade, whose end must not hide the cover under the new
  // window.
  app.h.advanceTime(1200);
  EXPECT_TRUE(app.main->windowsCover_mc->visible());
  EXPECT_NEAR(app.main->windowsCover_mc->alpha(), WindowStack::COVER_ALPHA, 1e-9);
  EXPECT_FALSE(Globals::onProgress());
}

// A screen whose package cannot be read is tried once more; then the curtain lifts on a new copy
// of the screen the child came from, and input works again.
TEST_F(Navigation, AScreenWhosePackageFailsTwiceLeadsBackToTheScreenBefore) {
  const testsupport::ScratchFolder folder("aventura-bad-macro1");
  folder.write("macro1_assets.pkg", std::string("not a package"));
  // Redirected only after start-up, so the start-up packages come from the build folder and only
  // the macro1 package is unreadable.
  rt::Storage::redirectInstallFolder(folder.path());
  auto debug = std::make_unique<testsupport::DebugLines>();
  const auto oldScreen = app.main->navigator->currentSection;

  auto asked = Globals::openSection("probeMacro");
  ASSERT_TRUE(asked);
  // The screen returned to is of the same type as the old one but a new object, so comparing
  // pointers tells the way back from not having left.
  const bool back = app.tickUntil([&] { return app.main->navigator->currentSection != oldScreen && !Globals::onProgress(); });
  const auto debugLines = debug->lines();
  debug.reset();
  // Put back before the first ASSERT, which could leave the test early; the change at the end runs
  // with the real folder again.
  rt::Storage::redirectInstallFolder(std::filesystem::current_path());

  ASSERT_TRUE(back);
  // One line for the first try and one for the retry; a third would mean that it keeps trying.
  EXPECT_EQ(std::count(debugLines.begin(), debugLines.end(), "NEXT SECTION LOAD ERROR!!!"), 2);
  const auto& logged = Main::loggedLines();
  EXPECT_NE(std::find(logged.begin(), logged.end(), "screen probeMacro could not be loaded, back to inicio"), logged.end());
  EXPECT_TRUE(app.sectionAs<SectionInicioMC>());
  EXPECT_NE(app.main->navigator->currentSection, asked);
  EXPECT_EQ(oldScreen->parent(), nullptr);
  EXPECT_FALSE(app.main->navigator->transition);
  // The asked screen never got as far as init, because its package was not there.
  EXPECT_TRUE(std::find(ProbeSectionMC::calls.begin(), ProbeSectionMC::calls.end(), "init") == ProbeSectionMC::calls.end());
  changeTo("probe");  // navigation works again
  EXPECT_TRUE(app.sectionAs<ProbeSectionMC>());
}

TEST_F(Navigation, APackageThatFailsOnceOpensItsScreenOnTheSecondTry) {
  const testsupport::ScratchFolder folder("aventura-flaky-macro1");
  folder.write("macro1_assets.pkg", std::string("not a package"));
  rt::Storage::redirectInstallFolder(folder.path());
  int failures = 0;
  // The package is mended as soon as the first failure is reported, before the second try.
  const auto previousSink = rt::setDebugSink([&](const std::string& line) {
    if (line != "NEXT SECTION LOAD ERROR!!!") return;
    ++failures;
    rt::Storage::redirectInstallFolder(std::filesystem::current_path());
  });
  const bool indicatorShown = changeTo("probeMacro");
  // The sink refers to local variables of this test, so it must be taken out before they go.
  rt::setDebugSink(previousSink);
  EXPECT_TRUE(indicatorShown);
  EXPECT_EQ(failures, 1);
  EXPECT_TRUE(AssetManager::isAssetLoaded(AssetManager::MACRO1_ASSETS));
}

// A start-up package that cannot be read leaves a friendly message on the loading screen, and a
// press tries again: with the file back in place, start-up goes on to the start screen.
TEST(StartupFailure, AMissingStartupPackageAsksForAPressAndTriesAgain) {
  struct Case {
    const char* missing;
    // The highest loading percentage allowed at the stop: 30 without app_assets.pkg, and 0 without
    // application.pkg. The last field is null where no particular log line is expected.
    double stoppedAt;
    const char* logged;
  };
  for (const Case c : {Case{"app_assets.pkg", 30, "initial assets error"}, Case{"application.pkg", 0, nullptr}}) {
    SCOPED_TRACE(c.missing);
    // Created before the App and so destroyed after it, which keeps the files there for as long as
    // the App may read them.
    const testsupport::ScratchFolder folder("aventura-no-assets");
    for (const char* name : {"boot.pkg", "application.pkg", "app_assets.pkg", "application.json"}) {
      // The names are relative, so the files come from the current folder, which is the build
      // folder.
      if (std::string(name) != c.missing) std::filesystem::copy_file(name, folder / name);
    }
    App app(1024, 768, folder.path());
    // The package is looked for on a worker thread, in real time: a busy machine takes more ticks.
    app.tickUntil([&] {
      // There may be no screen yet, or one without the message, so both are tested before
      // visibility is asked for.
      auto shown = app.main->navigator->currentSection ? app.main->navigator->currentSection->child<rt::DisplayObject>("aviso_mc") : nullptr;
      return shown && shown->visible();
    });
    // Shows that start-up stays stopped: after these ticks the percentage has not passed its limit
    // and "build" has not been logged.
    app.h.tick(300);
    const auto& lines = Main::loggedLines();
    if (c.logged) {
      EXPECT_NE(std::find(lines.begin(), lines.end(), c.logged), lines.end());
    }
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "build"), lines.end());
    auto loader = std::dynamic_pointer_cast<SectionMainLoaderMC>(app.main->navigator->currentSection);
    ASSERT_TRUE(loader);
    EXPECT_LE(loader->tmpPercent(), c.stoppedAt);
    auto message = loader->child<rt::DisplayObject>("aviso_mc");
    auto field = loader->find<rt::TextField>("aviso_mc/aviso_txt");
    ASSERT_TRUE(message && field);
    EXPECT_TRUE(message->visible());
    EXPECT_EQ(field->text(), Startup::STARTUP_PROBLEM_TEXT);
    EXPECT_FALSE(loader->child<rt::DisplayObject>("percent_mc")->visible());

    // The file must be back before the press, since the press starts the new try.
    std::filesystem::copy_file(c.missing, folder / c.missing);
    // The middle of the 1024 by 768 stage: a press there is enough, with no button to hit.
    app.h.tap({512, 384}, true);
    EXPECT_FALSE(message->visible());
    EXPECT_TRUE(app.reach<SectionInicioMC>());
  }
}

}  // namespace
