/*
 * Runs the application headless through its fixture and checks what start-up leaves behind: the
 * order of the log lines, the loading number, the layout for a window size and the log panel. Most
 * tests build their own App, then either drive it to a section, step it frame by frame or call
 * into its start-up object and main clip directly. Results are read back from the display tree,
 * from static state such as the globals and the logged lines, or from the loader. The phase
 * arithmetic is also tested alone, with no application around it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "home/header/HeaderMC.h"
#include "home/sectiontransition/SectionMainLoaderMC.h"
#include "kit/logger/Logger.h"
#include "sections/SectionInicioMC.h"
#include "shell/LoadingProgress.h"
#include "shell/Startup.h"

namespace {

using shelltest::App;

// Keeps the order and the repeats of `all`, so comparing the result with `wanted` fails on a
// missing, swapped or doubled line while unrelated lines in between are ignored.
std::vector<std::string> linesFrom(const std::vector<std::string>& all, const std::vector<std::string>& wanted) {
  std::vector<std::string> out;
  for (const auto& line : all) {
    if (std::find(wanted.begin(), wanted.end(), line) != wanted.end()) out.push_back(line);
  }
  return out;
}

TEST(Startup, LogsItsStepsInOrderAndOpensTheStartScreen) {
  App app;
  ASSERT_TRUE(app.reach<SectionInicioMC>());
  const auto& lines = Main::loggedLines();
  // Must be an assertion that stops the test, since the next checks index the first three lines.
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "ORVAN VARNEL 2015");
  EXPECT_NE(lines[1].find(" / "), std::string::npos);
  EXPECT_EQ(lines[2], "APP SIZE: 1024x768 (x1)");
  const std::vector<std::string> steps = {"App Preloaded", "Initial data loaded", "initial assets loadeds",
                                          "Init Facebook", "Facebook not supported", "build"};
  EXPECT_EQ(linesFrom(lines, steps), steps);
  // Analytics is off in this build: it is said once, and no screen set-up reports an error.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string(TrackManager::OFF_NOTICE)), 1);
  // rfind with position 0 can match only at the start, so this counts lines beginning with the
  // prefix.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("tracker error ", 0) == 0; }), 0);
  EXPECT_FALSE(Globals::onProgress());
  EXPECT_TRUE(app.main->header);
  EXPECT_FALSE(app.main->header->visible());  // the start screen hides it
}

TEST(Startup, LoadingNumberClimbsOneStepPerFrameThroughEveryWholeNumber) {
  App app;
  auto* loader = app.sectionAs<SectionMainLoaderMC>();
  ASSERT_NE(loader, nullptr);
  std::vector<double> shown = {loader->tmpPercent()};
  // The cap on samples ends the loop if the number stalls; the assertion after it then fails
  // instead of the test hanging.
  while (app.sectionAs<SectionMainLoaderMC>() && shown.back() < 100 && shown.size() < 2000) {
    app.h.tick();
    // Looked up again after the tick, because the tick may have replaced the loader section and
    // the earlier pointer would not show that.
    if (auto* l = app.sectionAs<SectionMainLoaderMC>()) shown.push_back(l->tmpPercent());
  }
  ASSERT_EQ(shown.back(), 100);
  // Whole values that never fall and rise by at most 1 cannot skip a number between the first
  // sample and 100.
  for (std::size_t i = 1; i < shown.size(); ++i) {
    EXPECT_GE(shown[i] - shown[i - 1], 0);
    EXPECT_LE(shown[i] - shown[i - 1], 1);
    EXPECT_EQ(shown[i], static_cast<int>(shown[i]));
  }
}

TEST(Startup, PhaseTargetsAndNaNIgnored) {
  App app;
  Startup& startup = *app.main->startup;
  auto loader = startup.mainLoader;
  ASSERT_TRUE(loader);
  struct Case { std::size_t phase; double phasePercent; double expected; };
  // The phases cover 0-20, 20-30, 30-90 and 90-100. Phase 0 at 50 gives 10; out-of-range input is
  // clamped to the slice, so phase 3 at 250 gives 100 and phase 2 at -5 gives 30.
  for (const Case& c : std::vector<Case>{{0, 100, 20}, {0, 50, 10}, {1, 0, 20}, {1, 100, 30}, {2, 0, 30},
                                         {2, 100, 90}, {3, 0, 90}, {3, 100, 100}, {3, 250, 100}, {2, -5, 30}}) {
    startup.progress().setPhase(c.phase);
    startup.setLoadingPercent(c.phasePercent);
    EXPECT_DOUBLE_EQ(loader->percent(), c.expected) << c.phase << " " << c.phasePercent;
  }
  // The last case left phase 2 at 30, so an unchanged 30 shows that NaN was dropped.
  startup.setLoadingPercent(NAN);
  EXPECT_DOUBLE_EQ(loader->percent(), 30);
}

// The phase indexes the table of slices: advancing past the last phase, or being set beyond it,
// must stay on the last slice rather than read past the table's end.
TEST(LoadingProgress, APhasePastTheLastStaysOnTheLastSlice) {
  LoadingProgress progress;
  for (int i = 0; i < 6; ++i) progress.nextPhase();
  EXPECT_EQ(progress.phase(), LoadingProgress::LAST_PHASE);
  EXPECT_DOUBLE_EQ(progress.overallPercent(0), 90);
  EXPECT_DOUBLE_EQ(progress.overallPercent(100), 100);
  progress.setPhase(40);
  EXPECT_EQ(progress.phase(), LoadingProgress::LAST_PHASE);
  // Halfway through the last slice: 90 + 10 * 0.5 = 95.
  EXPECT_DOUBLE_EQ(progress.overallPercent(50), 95);
}

TEST(Startup, ResizeRule) {
  App app;
  struct Case { double W, H, s, x0, y0, appW, appH; const char* line; };
  // The scale is the larger of W/1024 and H/768, so the design covers the window and the overflow
  // is split evenly. For 640x400 that is max(0.625, 0.521) = 0.625; the height becomes 480, so y0
  // is (400 - 480) / 2 = -40, and the visible area is 640/0.625 by 400/0.625, or 1024x640.
  const std::vector<Case> cases = {
      {1024, 768, 1, 0, 0, 1024, 768, "APP SIZE: 1024x768 (x1)"},
      {640, 400, 0.625, 0, -40, 1024, 640, "APP SIZE: 1024x640 (x0.625)"},
      {960, 540, 0.9375, 0, -90, 1024, 576, "APP SIZE: 1024x576 (x0.9375)"},
      {768, 1024, 1024.0 / 768, -298.6666666666667, 0, 576, 768, nullptr},
      {640, 512, 512.0 / 768, -21.333333333333336, 0, 960, 768, nullptr},
  };
  for (const auto& c : cases) {
    app.main->applyResize(c.W, c.H);
    EXPECT_NEAR(Globals::APP_SCALE, c.s, 1e-12) << c.W << "x" << c.H;
    EXPECT_NEAR(app.main->sectionsHolder_mc->x(), c.x0, 1e-9);
    EXPECT_NEAR(app.main->sectionsHolder_mc->y(), c.y0, 1e-9);
    EXPECT_NEAR(app.main->windowsHolder_mc->scaleX(), c.s, 1e-12);
    EXPECT_NEAR(Globals::APP_WIDTH, c.appW, 1e-9);
    EXPECT_NEAR(Globals::APP_HEIGHT, c.appH, 1e-9);
    EXPECT_EQ(app.main->headerHolder_mc->x(), 0);
    EXPECT_EQ(app.main->headerHolder_mc->y(), 0);
    EXPECT_NEAR(app.main->windowsCover_mc->width(), c.W, 1e-9);
    // Cases whose scale is a repeating fraction carry no expected line, so only their numbers are
    // checked.
    if (c.line) {
      EXPECT_EQ(Main::loggedLines().back(), c.line);
    }
  }
  app.main->applyResize(1024, 768);
  EXPECT_DOUBLE_EQ(Globals::Y_WINDOW_IN, -768);
  app.main->applyResize(768, 1024);
  EXPECT_DOUBLE_EQ(Globals::Y_WINDOW_IN, -768);
  app.main->applyResize(960, 540);
  // Visible height 576 plus the 96 design units cropped at the top (90 / 0.9375) makes 672.
  EXPECT_DOUBLE_EQ(Globals::Y_WINDOW_IN, -672);
  EXPECT_DOUBLE_EQ(Globals::Y_WINDOW_OUT, -672);
}

}  // namespace

namespace {

TEST(LogPanel, KeepsEveryLineAndShowsTheResolutionWhenToggledOn) {
  shelltest::App app;
  Main::logText("línea mientras está oculto");
  Main::toggleLogger();
  EXPECT_EQ(Main::loggedLines().back(), "APP SIZE: 1024x768 (x1)");
  // The panel is on top of every layer, holds every line with its time, and shows the newest.
  ASSERT_EQ(app.main->getChildAt(app.main->numChildren() - 1)->visible(), true);
  // The last child is drawn topmost, so the cast also proves that the panel is above its siblings.
  auto* panel = dynamic_cast<Logger*>(app.main->getChildAt(app.main->numChildren() - 1).get());
  ASSERT_NE(panel, nullptr);
  // Equal sizes mean the line logged while the panel was hidden was kept too.
  EXPECT_EQ(panel->lines().size(), Main::loggedLines().size());
  EXPECT_NE(panel->lines()[0].find(" - ORVAN VARNEL 2015"), std::string::npos);
  EXPECT_NE(panel->field().text().find("APP SIZE: 1024x768 (x1)"), std::string::npos);
  EXPECT_NE(std::find_if(panel->lines().begin(), panel->lines().end(),
                         [](const std::string& l) { return l.find("línea mientras está oculto") != std::string::npos; }),
            panel->lines().end());
  Main::toggleLogger();
  EXPECT_FALSE(panel->visible());
}

}  // namespace
