/*
 * Drives the owl's house screen and its content window through the real application, with
 * simulated taps and drags on a manual clock. The fixture walks from the world map to the screen,
 * and each test then turns slider pages and reads the page index once the movement has settled.
 * The window tests also watch the header's back function, which is unset while the window is open
 * and set again once it has closed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreenFixture.h"
#include "components/multimediaslider/MultimediaSliderItemMC.h"
#include "components/multimediaslider/MultimediaSliderMC.h"
#include "kit/components/roundedshape/RoundedShapeMC.h"
#include "runtime/Picture.h"
#include "runtime/RenderContext.h"
#include "sections/SectionCasaBuhoMC.h"
#include "sections/SectionMacro1MC.h"
#include "windows/WindowContenidoEducativoMC.h"

namespace {

using screentest::centreOf;
using screentest::tapOn;
using shelltest::App;

// Drags across a slider's frame by dx display pixels, a tick at each step, and lets it settle.
void dragAcross(App& app, const MultimediaSliderMC& slider, double dx) {
  // The press starts at the centre of the mask, the visible frame of the slider. The move is split
  // in two with a tick after each half, so the slider sees a gradual drag before the release.
  const rt::Point start = centreOf(*slider.getChildByName("mask_mc"));
  screentest::pressAt(app, start);
  app.h.tick();
  screentest::moveTo(app, {start.x + dx / 2, start.y});
  app.h.tick();
  screentest::moveTo(app, {start.x + dx, start.y});
  app.h.tick();
  screentest::releaseAt(app, {start.x + dx, start.y});
  app.h.advanceTime(300);
}

// The 600 ms let the page turn finish; the callers read the page index or tap again straight
// afterwards.
void tapAndSettle(App& app, const rt::DisplayObject& button) {
  tapOn(app, button);
  app.h.advanceTime(600);
}

// Null unless exactly one window is open and it is the content window, so a leftover or doubled
// window fails the caller's assertion.
std::shared_ptr<WindowContenidoEducativoMC> contentWindow(App& app) {
  auto& windows = *app.main->windowsHolder_mc;
  return windows.numChildren() == 1 ? std::dynamic_pointer_cast<WindowContenidoEducativoMC>(windows.getChildAt(0)) : nullptr;
}

class CasaBuho : public ::testing::Test {
 protected:
  testsupport::DebugLines debug;
  App app;
  SectionCasaBuhoMC* casa = nullptr;

  void SetUp() override {
    // Each step needs the section reached by the one before it. A fatal failure here keeps the
    // test body from running, so the tests can use casa without checking it.
    ASSERT_TRUE(screentest::reachMundo(app));
    ASSERT_TRUE(screentest::tapAndReach<SectionMacro1MC>(app, *app.section()->findByPath("content_mc/btn1_mc")));
    ASSERT_TRUE(screentest::tapAndReach<SectionCasaBuhoMC>(app, *app.section()->getChildByName("btnCasaBuho_mc")));
    casa = app.sectionAs<SectionCasaBuhoMC>();
    ASSERT_TRUE(casa);
  }
  std::shared_ptr<MobileButtonMC> arrow(const char* name) const { return casa->find<MobileButtonMC>(std::string("content_mc/") + name); }
  // Judges the screen by its header: the back function is present only while the screen accepts
  // input.
  bool enabled() const { return static_cast<bool>(casa->headerConfig->functionVolver); }
};

TEST_F(CasaBuho, OwlPagesTurnByArrowsAndByDraggingWrappingAtBothEnds) {
  const auto& header = *casa->headerConfig;
  EXPECT_TRUE(header.showVolver && header.showBtnSonido && header.showBtnMusica);
  EXPECT_FALSE(header.showBtnAcercaDe);
  EXPECT_EQ(debug.count("track event SectionCasaBuho/init"), 1u);
  EXPECT_EQ(SoundManager::currentLoop()->soundId(), "loop_mundo.mp3");
  EXPECT_EQ(casa->prevSection(), "macro1");
  auto& slider = *casa->slider();
  EXPECT_EQ(slider.numPages(), 2u);
  EXPECT_EQ(slider.images, (std::vector<std::string>{"img_buho_1_1.png", "img_buho_1_2.png"}));
  EXPECT_EQ(slider.assetsSwf, AssetManager::MACRO1_ASSETS);
  EXPECT_EQ(slider.pageWidth(), 406);
  EXPECT_EQ(slider.pageHeight(), 240);
  EXPECT_FALSE(slider.showBase);
  EXPECT_TRUE(slider.page(0)->picture()) << "the owl's first page is in the topic's package";
  EXPECT_EQ(slider.currentItemIndex(), 0u);

  // With two pages, next goes 0 to 1 and wraps to 0, and previous wraps back to 1. Dragging left
  // by 260 acts as next, so 1 wraps to 0; dragging right by 260 acts as previous and returns to 1.
  // A drag of 120 is too short and leaves the page as it was.
  tapAndSettle(app, *arrow("btnNext_mc"));
  EXPECT_EQ(slider.currentItemIndex(), 1u);
  tapAndSettle(app, *arrow("btnNext_mc"));
  EXPECT_EQ(slider.currentItemIndex(), 0u);
  tapAndSettle(app, *arrow("btnPrev_mc"));
  EXPECT_EQ(slider.currentItemIndex(), 1u);
  dragAcross(app, slider, -260);
  EXPECT_EQ(slider.currentItemIndex(), 0u);
  dragAcross(app, slider, 260);
  EXPECT_EQ(slider.currentItemIndex(), 1u);
  dragAcross(app, slider, 120);
  EXPECT_EQ(slider.currentItemIndex(), 1u);

  EXPECT_FALSE(screentest::tapShowsLoading<SectionMacro1MC>(app, *screentest::headerButton(app, "btnVolver_mc")));
}

// Pages not shown yet decode with their screen or window, off the loop: turning to each the
// first time, long after they were set up, decodes nothing on the loop.
TEST_F(CasaBuho, EveryPageOfTheOwlAndOfTheContentWindowShowsWithoutADecodeOnTheLoop) {
  const rt::RenderContext& context = *app.h.stage().renderContext();
  // The margin of 60 ticks takes the wait well past the point where unused textures are dropped,
  // so pages not shown yet can't pass merely because they are recent.
  const int longerThanUnusedTexturesStay = static_cast<int>(rt::RenderContext::kUnusedTicksBeforeDrop) + 60;
  // The counter is shared by the whole process, so the test compares it with this starting value
  // and not with zero.
  const std::uint64_t decodes = rt::Picture::decodesOnDemand();
  app.h.tick(longerThanUnusedTexturesStay);
  // As many turns as there are pages shows each of them once and ends on the page it began with.
  for (std::size_t i = 0; i < casa->slider()->numPages(); ++i) tapAndSettle(app, *arrow("btnNext_mc"));
  tapOn(app, *casa->child<MobileButtonMC>("btnContenido_mc"));
  auto window = contentWindow(app);
  ASSERT_TRUE(window);
  // The window slides in from above the screen meanwhile.
  ASSERT_TRUE(app.tickUntil([&] { return !context.decodingAhead(); }));
  app.h.advanceTime(1100);
  // The same long wait again, now for the window's pages, which have been set up but mostly not
  // shown.
  app.h.tick(longerThanUnusedTexturesStay);
  auto next = window->control<MobileButtonMC>("btnNext_mc");
  for (std::size_t i = 0; i < window->slider()->numPages(); ++i) tapAndSettle(app, *next);
  EXPECT_EQ(window->slider()->currentItemIndex(), 0u) << "every page shown once";
  EXPECT_EQ(rt::Picture::decodesOnDemand(), decodes);
}

TEST_F(CasaBuho, ContentWindowBrowsesFivePagesAndClosesByItsButtonOrByThePressOnTheCover) {
  auto book = casa->child<MobileButtonMC>("btnContenido_mc");
  EXPECT_EQ(book->x(), 23);
  EXPECT_EQ(book->y(), 768 - 195);
  tapOn(app, *book);
  auto window = contentWindow(app);
  ASSERT_TRUE(window);
  // Already unset right after the tap, before the window has finished sliding in.
  EXPECT_FALSE(enabled());
  EXPECT_EQ(window->windowParams["assetsSwf"], "macro1_assets");
  auto& slider = *window->slider();
  EXPECT_EQ(slider.numPages(), 5u);
  EXPECT_EQ(slider.pageWidth(), 602);
  EXPECT_EQ(slider.pageHeight(), 416);
  EXPECT_FALSE(slider.showBase);
  // The pages show through a rounded frame.
  auto holder = window->control<rt::Container>("maskHolder_mc");
  ASSERT_TRUE(holder);
  // The slider is masked by the holder itself, whose single child is the rounded shape. The shape
  // has to match the page size of 602 by 416, or the pages would be cut or spill over.
  EXPECT_EQ(slider.mask().get(), holder.get());
  ASSERT_EQ(holder->numChildren(), 1u);
  auto frame = std::dynamic_pointer_cast<RoundedShapeMC>(holder->getChildAt(0));
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->items().at(0).box.width, 602);
  EXPECT_EQ(frame->items().at(0).box.height, 416);
  EXPECT_EQ(frame->items().at(0).radius, 10);
  auto next = window->control<MobileButtonMC>("btnNext_mc"), prev = window->control<MobileButtonMC>("btnPrev_mc");
  EXPECT_EQ(next->insideFrame, 12);
  EXPECT_EQ(next->outsideFrame, 27);
  EXPECT_EQ(prev->insideFrame, 12);
  EXPECT_EQ(prev->outsideFrame, 27);

  app.h.advanceTime(1100);
  EXPECT_FALSE(Globals::onProgress());
  // Five pages: next gives 1, previous gives 0 and then wraps to 4. Dragging left wraps 4 to 0,
  // and two drags to the right give 4 and then 3.
  tapAndSettle(app, *next);
  EXPECT_EQ(slider.currentItemIndex(), 1u);
  tapAndSettle(app, *prev);
  tapAndSettle(app, *prev);
  EXPECT_EQ(slider.currentItemIndex(), 4u);
  dragAcross(app, slider, -300);
  EXPECT_EQ(slider.currentItemIndex(), 0u);
  dragAcross(app, slider, 300);
  dragAcross(app, slider, 300);
  EXPECT_EQ(slider.currentItemIndex(), 3u);
  EXPECT_FALSE(enabled());

  tapOn(app, *window->control<MobileButtonMC>("btnCerrar_mc"));
  // Three ticks fall inside the closing movement; the screen must stay disabled until the window
  // has really closed.
  app.h.tick(3);
  EXPECT_FALSE(enabled()) << "still closing";
  app.h.advanceTime(400);
  EXPECT_EQ(app.main->windows->count(), 0u);
  EXPECT_TRUE(enabled());
  ASSERT_TRUE(screentest::waitForCoverGone(app));

  // A new window starts again at the first page; a press on the dimmed screen closes it, and
  // the owl's house waits for it to have closed.
  tapOn(app, *book);
  auto second = contentWindow(app);
  ASSERT_TRUE(second);
  EXPECT_NE(second, window);
  EXPECT_EQ(second->slider()->currentItemIndex(), 0u);
  app.h.advanceTime(1100);
  auto& owl = *casa->slider();
  const std::size_t owlPage = owl.currentItemIndex();
  screentest::pressAt(app, {20, 740});  // the cover, beside the panel
  // Confirms that the point lies on the cover and not on the panel, so what closes the window is
  // the press outside it.
  EXPECT_EQ(app.h.stage().objectUnder({20, 740}), app.main->windowsCover_mc.get());
  screentest::releaseAt(app, {20, 740});
  app.h.tick(2);
  tapOn(app, *arrow("btnNext_mc"));  // during the closing: nothing
  // Calls the slider directly as well as through the arrow: the slider itself must refuse to turn,
  // even when no button stands in between.
  casa->slider()->nextImage();
  app.h.tick(3);
  EXPECT_FALSE(enabled());
  EXPECT_EQ(owl.currentItemIndex(), owlPage);
  app.h.advanceTime(400);
  EXPECT_EQ(app.main->windows->count(), 0u);
  EXPECT_TRUE(enabled());
  ASSERT_TRUE(screentest::waitForCoverGone(app));
  // The same tap that did nothing during the closing now turns the page, which shows that the
  // slider was enabled again too.
  tapAndSettle(app, *arrow("btnNext_mc"));
  EXPECT_NE(owl.currentItemIndex(), owlPage);
  EXPECT_FALSE(Globals::onProgress());
}

}  // namespace
