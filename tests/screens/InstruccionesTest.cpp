/*
 * Takes the instructions window through one whole life: it drops in, turns pages both ways with
 * wrap, meets presses that must be ignored, and closes from its play button. The steps share one
 * window and one slider, so each expected page index rests on the turns before it. Time is
 * advanced by hand, which lets the checks look at the panel and the slider halfway through a
 * movement.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreenFixture.h"
#include "components/multimediaslider/MultimediaSliderItemMC.h"
#include "components/multimediaslider/MultimediaSliderMC.h"
#include "kit/windows/WindowEvent.h"
#include "windows/WindowInstruccionesMC.h"

namespace {

using screentest::tapOn;
using shelltest::App;

// The game screens open it; here it is asked for directly, with pictures of a loaded package.
TEST(Instrucciones, PagesTurnAndWrapPlayClosesWithoutAResult) {
  App app;
  ASSERT_TRUE(app.reach<SectionInicioMC>());
  AssetManager::loadAssets(AssetManager::MACRO1_ASSETS);
  ASSERT_TRUE(screentest::tickUntilLoaded(app.h, AssetManager::MACRO1_ASSETS));
  const std::vector<std::string> pages = {"img_buho_1_1.png", "img_buho_1_2.png", "bm_contenido_1_1.jpg"};
  auto window = std::dynamic_pointer_cast<WindowInstruccionesMC>(
      Globals::openWindow("instrucciones", {{"images", pages}, {"assetsSwf", AssetManager::MACRO1_ASSETS}}));
  ASSERT_TRUE(window);
  bool closedSeen = false;
  // Starts as a string, so the null check at the end can pass only if the handler ran and read a
  // null result.
  Params resultAtClose = "unread";
  window->once(WindowEvent::ON_WINDOW_CLOSED, [&](rt::Event&) {
    closedSeen = true;
    resultAtClose = window->windowResult;
  });

  // It drops in from one design height above the visible top.
  auto panel = window->content();
  EXPECT_TRUE(window->visible());
  EXPECT_DOUBLE_EQ(panel->y(), Globals::Y_WINDOW_IN);
  EXPECT_TRUE(Globals::onProgress());
  app.h.advanceTime(1100);
  EXPECT_DOUBLE_EQ(panel->y(), 0);
  EXPECT_FALSE(Globals::onProgress());

  auto& slider = *window->slider();
  EXPECT_EQ(slider.numPages(), 3u);
  EXPECT_EQ(slider.pageWidth(), 631);
  EXPECT_EQ(slider.pageHeight(), 262);
  EXPECT_FALSE(slider.showBase);
  ASSERT_TRUE(slider.page(0)->picture());
  EXPECT_NEAR(slider.page(0)->picture()->height(), 262, 1e-9);  // the wide page fits by its height

  auto next = window->control<MobileButtonMC>("btnNext_mc"), prev = window->control<MobileButtonMC>("btnPrev_mc");
  // The 600 ms outlast the half-second slide, so the index returned is that of the finished turn.
  auto turn = [&](const MobileButtonMC& button) {
    tapOn(app, button);
    app.h.advanceTime(600);
    return slider.currentItemIndex();
  };
  EXPECT_EQ(turn(*prev), 2u);
  EXPECT_EQ(turn(*next), 0u);
  EXPECT_EQ(turn(*next), 1u);
  EXPECT_EQ(turn(*next), 2u);
  EXPECT_EQ(turn(*next), 0u);

  tapOn(app, *next);
  app.h.tick(3);
  tapOn(app, *next);  // the second press comes during the slide
  app.h.advanceTime(600);
  EXPECT_EQ(slider.currentItemIndex(), 1u);

  // The mark is set by hand and has to be cleared again, or the presses below would be refused as
  // well.
  Globals::progress();
  EXPECT_EQ(turn(*next), 1u) << "refused while a navigation is under way";
  Globals::complete();

  // Play during a slide stops it and closes the window.
  tapOn(app, *next);
  app.h.tick(3);
  tapOn(app, *window->control<MobileButtonMC>("btnJugar_mc"));
  // The offset is kept from the moment of the press; finding it unchanged after the close shows
  // that the slide was stopped, not finished, so the index stays at 1.
  const double stoppedAt = slider.diffX();
  EXPECT_GT(stoppedAt, 0);
  app.h.advanceTime(150);
  EXPECT_LT(panel->y(), 0);
  EXPECT_FALSE(closedSeen);
  app.h.advanceTime(200);
  EXPECT_TRUE(closedSeen);
  EXPECT_TRUE(resultAtClose.is_null());
  EXPECT_DOUBLE_EQ(panel->y(), Globals::Y_WINDOW_OUT);
  EXPECT_EQ(slider.diffX(), stoppedAt);
  EXPECT_EQ(slider.currentItemIndex(), 1u);
  EXPECT_EQ(window->parent(), nullptr);
  EXPECT_EQ(app.main->windows->count(), 0u);
  EXPECT_FALSE(Globals::onProgress());
}

}  // namespace
