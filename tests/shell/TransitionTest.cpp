// The curtain's reports and the loading screen's percentage, on clips of the test's own.
#include <gtest/gtest.h>

#include <vector>

#include "../managers/PackageFiles.h"
#include "home/sectiontransition/SectionMainLoaderMC.h"
#include "home/sectiontransition/SectionTransitionMC.h"
#include "runtime/ClipDefinition.h"

namespace {

// Makes a clip with an empty definition, so the tests exercise the class's own logic without
// artwork. It has to be built before use, which is why the helper returns it already built.
template <class T>
std::shared_ptr<T> emptyClip() {
  auto clip = std::make_shared<T>();
  clip->build(std::make_shared<rt::ClipDefinition>(), nullptr);
  return clip;
}

class Transition : public testpkg::PackageTest {
 protected:
  // app_assets with a curtain animation of `frames` frames.
  void loadCurtainOf(int frames) {
    // The symbol has no layers, so the frame count is the only thing that varies. The package must
    // be written before loadAll reads it.
    install.write("app_assets", testpkg::zipped(R"({"package":"app_assets","symbols":{"section_transition_mc":)"
                                                R"({"kind":"clip","frames":)" +
                                                    std::to_string(frames) + R"(,"layers":[]}}})",
                                                {}));
    loadAll({AssetManager::APP_ASSETS});
  }
  void tick() {
    // Time moves first, so the loop finds a full tick's length elapsed when it runs.
    clock.advance(loop.tickMs());
    loop.tick();
  }
};

TEST_F(Transition, ACurtainOfTwoFramesReportsOnTheFirstFrameAfterOpenAndAfterClose) {
  loadCurtainOf(2);
  auto curtain = emptyClip<SectionTransitionMC>();
  std::vector<std::string> reports;
  // The type is captured by value because the loop variable changes between the two registrations,
  // while both listeners append to the same list and so record the order of the reports.
  for (const char* type : {SectionTransitionMC::ON_TRANSITION_MIDDLE, SectionTransitionMC::ON_TRANSITION_OUT})
    curtain->addEventListener(type, [&reports, type](rt::Event&) { reports.push_back(type); });

  curtain->open();
  // Opening must not report from inside the call; the report comes with the next tick.
  EXPECT_TRUE(reports.empty());
  tick();
  EXPECT_EQ(reports, std::vector<std::string>{SectionTransitionMC::ON_TRANSITION_MIDDLE});
  curtain->close();
  tick();
  EXPECT_EQ(reports, (std::vector<std::string>{SectionTransitionMC::ON_TRANSITION_MIDDLE,
                                               SectionTransitionMC::ON_TRANSITION_OUT}));
  // Ten more ticks run well past the two frames, so a curtain that looped or repeated its report
  // would be caught.
  for (int i = 0; i < 10; ++i) tick();
  EXPECT_EQ(reports.size(), 2u);
}

TEST_F(Transition, TheLoadingPercentageHoldsAtItsTargetAndCompletesOnce) {
  auto loader = emptyClip<SectionMainLoaderMC>();
  int completions = 0;
  loader->addEventListener(SectionMainLoaderMC::ON_PERCENT_COMPLETE, [&](rt::Event&) { ++completions; });
  loader->open();
  loader->setPercent(30);
  std::vector<double> shown;
  // At one step per tick 30 is reached in half of these ticks, and the rest show it holding there.
  // The 120 ticks below likewise exceed the 70 steps left to 100.
  for (int i = 0; i < 60; ++i) {
    tick();
    shown.push_back(loader->tmpPercent());
  }
  EXPECT_EQ(shown.back(), 30);
  loader->setPercent(100);
  for (int i = 0; i < 120; ++i) {
    tick();
    shown.push_back(loader->tmpPercent());
  }
  EXPECT_EQ(completions, 1);
  // One whole step per frame, never a fraction, up to 100.
  std::vector<double> distinct;
  // Runs of equal values, such as the wait at 30, collapse to one entry. The first sample is taken
  // after a tick, so the list starts at 1 and not 0, giving exactly 100 entries.
  for (double v : shown)
    if (distinct.empty() || distinct.back() != v) distinct.push_back(v);
  ASSERT_EQ(distinct.size(), 100u);
  for (std::size_t i = 0; i < distinct.size(); ++i) EXPECT_EQ(distinct[i], static_cast<double>(i + 1));
}

}  // namespace
