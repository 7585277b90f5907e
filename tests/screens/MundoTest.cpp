/*
 * Plays the map screen: its four places, its two waterfalls and the about window opened from the
 * header. The link between the tests is the tooltip held by `AppManager`, which a press on a place
 * replaces, a timeout removes, and leaving the map or opening the about window closes at once.
 * Press and release are sent separately because they do different work: the press sounds and names
 * the place, while a release on the same spot may start a navigation. Pointers to old tooltips and
 * clips are kept so that their removal from the display tree can be checked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreenFixture.h"
#include "home/tooltip/TooltipMC.h"
#include "kit/windows/WindowMC.h"
#include "runtime/TextField.h"
#include "sections/SectionMacro1MC.h"
#include "shell/AppManager.h"

namespace {

using screentest::centreOf;
using shelltest::App;

std::shared_ptr<MobileButtonMC> place(App& app, const char* name) {
  return app.section()->find<MobileButtonMC>(std::string("content_mc/") + name);
}

// A missing field gives an empty text, so the comparison in the test fails instead of reading
// through null.
std::string tooltipText(const TooltipMC& tooltip) {
  auto field = tooltip.child<rt::TextField>("texto_txt");
  return field ? field->text() : "";
}

TEST(Mundo, EachPlaceSoundsAndNamesItselfAndOnlyTheTopicsLeadAnywhere) {
  // Set up before the app so that it is already there when the map reports its opening.
  testsupport::DebugLines debug;
  App app;
  ASSERT_TRUE(screentest::reachMundo(app));
  auto* mundo = app.sectionAs<SectionMundoMC>();
  EXPECT_EQ(debug.count("track event SectionMundo/init"), 1u);
  EXPECT_EQ(SoundManager::currentLoop()->soundId(), "loop_mundo.mp3");
  const auto& header = *mundo->headerConfig;
  EXPECT_TRUE(header.showBtnAcercaDe && header.showBtnMusica && header.showBtnSonido);
  EXPECT_FALSE(header.showVolver || header.showPuntos || header.showPause || header.showConfig);

  struct Case { const char* button; const char* name; const char* text; double x, y; };
  const std::vector<Case> places = {
      {"btn1_mc", "1", "ALIMENTACIÓN SALUDABLE", 603, 395},
      {"btn2_mc", "2", "PRÓXIMAMENTE", 772, 238},
      {"btn3_mc", "3", "PRÓXIMAMENTE", 235, 395},
      {"btn4_mc", "4", "HIDRATACIÓN", 201, 206},
  };
  std::shared_ptr<TooltipMC> previous;
  for (const auto& c : places) {
    auto button = place(app, c.button);
    ASSERT_TRUE(button) << c.button;
    EXPECT_EQ(button->buttonName, c.name);
    // The places share one sound id, so only a different effect object proves that this press
    // played it. Null stands for no effect so far.
    const auto effectBefore = SoundManager::effects().empty() ? nullptr : SoundManager::effects().back();
    const rt::Point p = centreOf(*button);
    screentest::pressAt(app, p);
    ASSERT_FALSE(SoundManager::effects().empty());
    EXPECT_NE(SoundManager::effects().back(), effectBefore) << c.button;
    EXPECT_EQ(SoundManager::effects().back()->soundId(), "snd_boton.mp3");
    EXPECT_EQ(SoundManager::effects().back()->swfFile(), AssetManager::APP_ASSETS);
    auto tooltip = AppManager::currentTooltip();
    ASSERT_TRUE(tooltip) << c.button;
    EXPECT_NE(tooltip, previous);
    EXPECT_EQ(tooltipText(*tooltip), c.text);
    EXPECT_FALSE(tooltip->findByPath("bg_mc/top_mc")->visible());  // arrow below, pointing at the place
    // By 350 ms the new tooltip has reached its resting point and the one before it has faded and
    // left its parent.
    app.h.advanceTime(350);
    EXPECT_DOUBLE_EQ(tooltip->x(), c.x);
    EXPECT_DOUBLE_EQ(tooltip->y(), c.y);
    if (previous) {
      EXPECT_EQ(previous->parent(), nullptr) << "the one before faded out";
    }
    // Slid away or lifted where it went down: either way the child stays on the map.
    screentest::releaseAt(app, (c.name[0] == '1' || c.name[0] == '4') ? rt::Point{p.x + 40, p.y} : p);
    app.h.tick(3);
    EXPECT_FALSE(app.main->navigator->nextSection) << c.button;
    EXPECT_EQ(AppManager::currentTooltip(), tooltip) << "buttonOut leaves the tooltip";
    // Holding the pointer keeps the old tooltip alive, so its parent can still be read after the
    // next press has replaced it.
    previous = tooltip;
  }
  app.h.advanceTime(5000);  // its five seconds, and the fade
  EXPECT_FALSE(AppManager::currentTooltip());
  EXPECT_EQ(previous->parent(), nullptr);
  EXPECT_EQ(app.section(), mundo);
  EXPECT_FALSE(Globals::onProgress());
}

TEST(Mundo, WaterfallsStepEveryThirdTickUntilTheMapClosesWhichAlsoClosesTheTooltip) {
  App app;
  ASSERT_TRUE(screentest::reachMundo(app));
  auto* mundo = app.sectionAs<SectionMundoMC>();
  auto a = mundo->cascadaA(), b = mundo->cascadaB();
  ASSERT_TRUE(a && b);
  auto holder = mundo->find<rt::Container>("fondo_mc/animaciones_mc");
  EXPECT_EQ(a->parent(), holder.get());
  EXPECT_EQ(b->parent(), holder.get());
  EXPECT_EQ(a->x(), 149);
  EXPECT_EQ(a->y(), 273);
  EXPECT_EQ(b->x(), 617);
  EXPECT_EQ(b->y(), 360);
  EXPECT_FALSE(a->isPlaying());
  ASSERT_GE(a->totalFrames(), 2);

  // Over three full loops: a step every third tick, one frame forward, from the last to the first.
  const int ticks = 3 * 3 * a->totalFrames();
  // `lastGap` starts at -1 because counting may begin in the middle of a gap; the first one is
  // therefore not compared with 3. The total holds from any starting point: a clip of 4 frames
  // gets 36 ticks and makes 12 steps, which is three loops.
  int steps = 0, sinceStep = 0, lastGap = -1;
  bool gapsOfThree = true, wrapped = false;
  for (int i = 0; i < ticks; ++i) {
    const int before = a->currentFrame();
    app.h.tick();
    ++sinceStep;
    if (a->currentFrame() == before) continue;
    const bool forward = a->currentFrame() == before + 1;
    // Frames count from 1, so the step after the last frame lands on 1, not 0.
    const bool wrap = before == a->totalFrames() && a->currentFrame() == 1;
    EXPECT_TRUE(forward || wrap) << before << " -> " << a->currentFrame();
    wrapped |= wrap;
    if (lastGap >= 0) gapsOfThree &= sinceStep == 3;
    lastGap = sinceStep;
    sinceStep = 0;
    ++steps;
  }
  EXPECT_EQ(steps, ticks / 3);
  EXPECT_TRUE(gapsOfThree);
  EXPECT_TRUE(wrapped);

  const rt::Point p1 = centreOf(*place(app, "btn1_mc"));
  screentest::pressAt(app, p1);
  auto tooltip = AppManager::currentTooltip();
  ASSERT_TRUE(tooltip);
  // Pressed and released on the same spot, which for this place starts the navigation; the test
  // above moved 40 pixels away to avoid it.
  screentest::releaseAt(app, p1);  // to the food topic; the map closes at once
  EXPECT_TRUE(app.main->navigator->nextSection);
  EXPECT_FALSE(AppManager::currentTooltip());
  // Twelve ticks would be four steps for a running waterfall, so equal frames afterwards mean that
  // both have stopped.
  const int frozenA = a->currentFrame();
  const int frozenB = b->currentFrame();
  app.h.tick(12);
  EXPECT_EQ(a->currentFrame(), frozenA);
  EXPECT_EQ(b->currentFrame(), frozenB);
  EXPECT_EQ(tooltip->parent(), nullptr);
  ASSERT_TRUE(app.reach<SectionMacro1MC>());
  EXPECT_EQ(a->parent(), nullptr);  // dropped when the map was disposed
  EXPECT_FALSE(AppManager::currentTooltip());
}

TEST(Mundo, AboutWindowClosesTheTooltipAndDisablesThePlacesUntilItHasClosed) {
  App app;
  ASSERT_TRUE(screentest::reachMundo(app));
  auto* mundo = app.sectionAs<SectionMundoMC>();
  auto about = screentest::headerButton(app, "btnAcercade_mc");
  ASSERT_TRUE(about && about->visible());
  auto places = {place(app, "btn1_mc"), place(app, "btn2_mc"), place(app, "btn3_mc"), place(app, "btn4_mc")};
  // Gives 1 when all places take input, 0 when none does and -1 for a mixture, so a place left out
  // of the switching fails either comparison.
  auto placesEnabled = [&] {
    bool all = true, any = false;
    for (const auto& p : places) {
      all &= p->area().mouseEnabled();
      any |= p->area().mouseEnabled();
    }
    return all ? 1 : any ? -1 : 0;
  };
  EXPECT_EQ(placesEnabled(), 1);

  // Refused while a navigation is under way.
  Globals::progress();
  screentest::tapOn(app, *about);
  EXPECT_EQ(app.main->windows->count(), 0u);
  // Without this the about button would go on being refused below.
  Globals::complete();

  const rt::Point p1 = centreOf(*place(app, "btn1_mc"));
  screentest::pressAt(app, p1);
  // Released 50 pixels lower, off the place, so the tooltip stays open and no navigation starts;
  // the about button then has a tooltip to close.
  screentest::releaseAt(app, {p1.x, p1.y + 50});
  auto tooltip = AppManager::currentTooltip();
  ASSERT_TRUE(tooltip);
  screentest::tapOn(app, *about);
  EXPECT_FALSE(AppManager::currentTooltip());
  EXPECT_EQ(app.main->windows->count(), 1u);
  ASSERT_EQ(app.main->windowsHolder_mc->numChildren(), 1u);
  auto window = std::dynamic_pointer_cast<WindowMC>(app.main->windowsHolder_mc->getChildAt(0));
  ASSERT_TRUE(window);
  EXPECT_EQ(window->windowName, "acercaDe");
  EXPECT_EQ(placesEnabled(), 0);
  // The header's handler is empty for as long as the window is open and is set again once it has
  // closed, together with the places.
  EXPECT_FALSE(mundo->headerConfig->functionAcercaDe);
  app.h.advanceTime(1100);
  EXPECT_EQ(placesEnabled(), 0);

  auto continuar = window->find<MobileButtonMC>("content_mc/btnContinuar_mc");
  ASSERT_TRUE(continuar);
  screentest::tapOn(app, *continuar);
  // Three ticks into the closing the places must still be disabled: they come back when the window
  // has gone, not when its button is pressed.
  app.h.tick(3);  // closing
  EXPECT_EQ(placesEnabled(), 0);
  app.h.advanceTime(400);
  EXPECT_EQ(app.main->windows->count(), 0u);
  EXPECT_EQ(placesEnabled(), 1);
  EXPECT_TRUE(mundo->headerConfig->functionAcercaDe);
  EXPECT_FALSE(Globals::onProgress());
}

}  // namespace
