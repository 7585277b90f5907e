/*
 * Exercises the looping page slider with pointer drags, arrow calls and a clock moved by hand. The
 * fixture supplies the slider, the recorded `events` and the list of shown pages; `events` keeps
 * growing, so tests clear it before the action they measure. A drag or an arrow changes `diffX`,
 * which places the current page and one neighbour, and the index changes only when the slide has
 * run out. For that reason nearly every action is followed by `settle()` before the final page is
 * checked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SliderFixture.h"

namespace {

using slidertest::SliderFixture;

// Five entries give indices 0 to 4. The last one has no picture, and it is also the page that
// wraps in to the left of page 0.
const std::vector<std::string> kFivePages = {"test_wide.png", "test_tall.png", "test_square.png", "img_buho_1_1.png",
                                             "missing.png"};

TEST_F(SliderFixture, PagesAreMadeAtInitButTakeTheirPictureOnlyWhenShownOrDraggedIn) {
  auto slider = makeSlider(kFivePages);
  ASSERT_EQ(slider->numPages(), 5u);
  EXPECT_EQ(events, (std::vector<std::string>{"index 0"}));
  EXPECT_EQ(shownPages(*slider), (std::vector<std::size_t>{0}));
  EXPECT_EQ(slider->page(0)->x(), 0);
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(slider->page(i)->isLoaded(), i == 0) << i;

  // 50 units to the left bring in page 1, and 50 to the right of the start bring in page 4. Pages
  // 2 and 3 are never neighbours here, so they must still be unloaded at the end.
  h.stage().pointerDown({300, 200});
  h.tick();
  h.stage().pointerMove({250, 200});  // the next page comes in from the right
  h.tick();
  EXPECT_TRUE(slider->page(1)->isLoaded());
  EXPECT_FALSE(slider->page(4)->isLoaded());
  h.stage().pointerMove({350, 200});  // and now the last one from the left
  h.tick();
  EXPECT_TRUE(slider->page(4)->isLoaded());
  EXPECT_EQ(slider->page(4)->picture(), nullptr);  // a missing picture leaves the page empty
  EXPECT_EQ(slider->page(4)->numChildren(), 1u);
  h.stage().pointerUp({350, 200});
  settle();
  EXPECT_FALSE(slider->page(2)->isLoaded());
  EXPECT_FALSE(slider->page(3)->isLoaded());
}

TEST_F(SliderFixture, APageFitsItsPictureWholeOrCoveringAndCentresIt) {
  struct Case { const char* image; bool whole; double w, h, x, y; };
  // Whole takes the smaller of the two scales and covering the larger. The 3:1 picture shown whole
  // is 602 wide and 200.67 high, so y is (416 - 200.67) / 2 = 107.67; covering, it is 416 high and
  // 1248 wide, so x is -323 and it hangs over both sides equally.
  const std::vector<Case> cases = {
      {"test_wide.png", true, 602, 602.0 / 3, 0, (416 - 602.0 / 3) / 2},
      {"test_tall.png", true, 208, 416, (602 - 208) / 2.0, 0},
      {"test_wide.png", false, 1248, 416, (602 - 1248) / 2.0, 0},
      {"test_tall.png", false, 602, 1204, 0, (416 - 1204) / 2.0},
      {"test_square.png", true, 416, 416, 93, 0},
  };
  for (const auto& c : cases) {
    auto page = std::dynamic_pointer_cast<MultimediaSliderItemMC>(AssetManager::library().createClip(MultimediaSliderMC::ITEM_LINKAGE));
    ASSERT_TRUE(page);
    page->image = c.image;
    page->assetSwf = slidertest::kPackage;
    page->setShowFullImage(c.whole);
    page->setSize(602, 416);
    page->load();
    page->load();  // only the first call does anything
    ASSERT_TRUE(page->picture()) << c.image;
    // A second load that was not ignored would add another picture and make this three.
    EXPECT_EQ(page->numChildren(), 2u) << c.image;
    EXPECT_TRUE(page->picture()->smoothing());
    EXPECT_NEAR(page->picture()->width(), c.w, 1e-9) << c.image << " " << c.whole;
    EXPECT_NEAR(page->picture()->height(), c.h, 1e-9) << c.image << " " << c.whole;
    EXPECT_NEAR(page->picture()->x(), c.x, 1e-9) << c.image << " " << c.whole;
    EXPECT_NEAR(page->picture()->y(), c.y, 1e-9) << c.image << " " << c.whole;
  }
}

TEST_F(SliderFixture, SizeAndBackgroundBoxes) {
  auto slider = std::dynamic_pointer_cast<MultimediaSliderMC>(AssetManager::library().createClip("test_slider_mc"));
  slider->showBase = false;
  // The size is set before init, so the pages made there take 406 x 240 from the start.
  slider->setSize(406, 240);
  EXPECT_EQ(slider->reportedHeight(), 240);
  EXPECT_NEAR(slider->getChildByName("mask_mc")->width(), 406, 1e-9);
  EXPECT_NEAR(slider->getChildByName("base_mc")->height(), 240, 1e-9);
  slider->init(slidertest::kPackage, {"test_wide.png", "test_tall.png"});
  EXPECT_FALSE(slider->getChildByName("base_mc")->visible());
  EXPECT_FALSE(slider->page(0)->getChildByName("base_mc")->visible());
  EXPECT_EQ(slider->page(1)->pageWidth(), 406);
  EXPECT_NEAR(slider->page(1)->getChildByName("base_mc")->width(), 406, 1e-9);
  EXPECT_NEAR(slider->page(0)->picture()->width(), 406, 1e-9);  // fitted into the new size
}

// Drags are measured in the slider's own units: at any display scale the page moves exactly
// under the finger and turns after the same swipe.
class SliderDragTest : public SliderFixture, public ::testing::WithParamInterface<double> {};

// Each row walks a new slider to its start page, makes one drag and compares position, events and
// final page. The pointer works in screen pixels, hence the multiplication by the scale: at scale
// 2 a dx of -201 is a move of 402 pixels to the left, yet `diffX` must still be 201.
TEST_P(SliderDragTest, TableOfDrags) {
  const double scale = GetParam();
  struct Case {
    const char* what;
    std::size_t startPage;
    double dx;  // the slider's units, positive to the right
    std::size_t endPage;
    std::vector<std::string> events;
  };
  // The rows sit on both sides of two limits: no slide has begun at 100 but it has by 150, and a
  // page turns only beyond 200, so 200 itself springs back.
  const std::vector<Case> cases = {
      {"exactly 200 px springs back", 0, -200, 0, {"onSlideBegin", "onSlideEnd"}},
      {"201 px turns", 0, -201, 1, {"onSlideBegin", "onSlideEnd", "index 1"}},
      {"150 px sends begin and end, keeps the page", 0, -150, 0, {"onSlideBegin", "onSlideEnd"}},
      {"100 px is no slide yet", 0, -100, 0, {"onSlideEnd"}},
      {"a press without movement", 0, 0, 0, {"onSlideEnd"}},
      {"right on the first page brings the last", 0, 201, 4, {"onSlideBegin", "onSlideEnd", "index 4"}},
      {"left on the last page brings the first", 4, -201, 0, {"onSlideBegin", "onSlideEnd", "index 0"}},
      {"farther than a page moves one page", 2, -900, 3, {"onSlideBegin", "onSlideEnd", "index 3"}},
      {"right from the middle", 2, 300, 1, {"onSlideBegin", "onSlideEnd", "index 1"}},
  };
  for (const auto& c : cases) {
    auto slider = makeSlider(kFivePages, scale);
    // Each turn has to settle first, because an arrow call during a turn is dropped. Start page 4
    // takes four rounds.
    while (slider->currentItemIndex() != c.startPage) {
      slider->nextImage();
      settle();
    }
    events.clear();
    const rt::Point start{500, 150};
    h.stage().pointerDown(start);
    h.tick();
    h.stage().pointerMove({start.x + c.dx * scale, start.y});
    h.tick();
    // A drag is limited to one page width, so -900 counts as 602 and can't pass over a second
    // page.
    const double offset = std::min(std::abs(c.dx), 602.0);
    // `diffX` has the opposite sign to the finger: a drag of -201 gives 201, while the page itself
    // stands at -201.
    EXPECT_DOUBLE_EQ(slider->diffX(), c.dx > 0 ? -offset : offset) << c.what;
    EXPECT_DOUBLE_EQ(slider->page(c.startPage)->x(), c.dx > 0 ? offset : -offset) << c.what;
    h.stage().pointerUp({start.x + c.dx * scale, start.y});
    settle();
    EXPECT_EQ(slider->currentItemIndex(), c.endPage) << c.what;
    EXPECT_EQ(events, c.events) << c.what;
    EXPECT_EQ(shownPages(*slider), (std::vector<std::size_t>{c.endPage})) << c.what;
    EXPECT_EQ(slider->page(c.endPage)->x(), 0) << c.what;
    EXPECT_EQ(slider->diffX(), 0) << c.what;
    EXPECT_FALSE(slider->isBusy()) << c.what;
    // Taken off the display tree so that the next row's slider gets the pointer input alone.
    slider->removeFromParent();
  }
}

TEST_P(SliderDragTest, ReversingTheDragSwapsTheNeighbourForTheOtherSide) {
  const double scale = GetParam();
  auto slider = makeSlider(kFivePages, scale);
  h.stage().pointerDown({500, 150});
  h.tick();
  h.stage().pointerMove({500 - 150 * scale, 150});
  h.tick();
  // The neighbour lies one page width from the current page: at -150 page 1 stands at 452, and at
  // +150 page 4 stands at -452. Back at zero neither is shown.
  EXPECT_EQ(shownPages(*slider), (std::vector<std::size_t>{0, 1}));
  EXPECT_DOUBLE_EQ(slider->page(1)->x(), -150 + 602);
  h.stage().pointerMove({500 + 150 * scale, 150});
  h.tick();
  EXPECT_EQ(shownPages(*slider), (std::vector<std::size_t>{0, 4}));
  EXPECT_DOUBLE_EQ(slider->page(4)->x(), 150 - 602);
  h.stage().pointerMove({500, 150});
  h.tick();
  EXPECT_EQ(shownPages(*slider), (std::vector<std::size_t>{0}));
  h.stage().pointerUp({500, 150});
  settle();
  EXPECT_EQ(slider->currentItemIndex(), 0u);
}

// The suffixes are spelled out because a test name may hold only letters, digits and underscores,
// which rules out "1.0".
INSTANTIATE_TEST_SUITE_P(Scales, SliderDragTest, ::testing::Values(1.0, 2.0),
                         [](const auto& testInfo) { return testInfo.param == 1.0 ? std::string("scale1") : std::string("scale2"); });

TEST_F(SliderFixture, PressesOutsideTheFrameStartNoDrag) {
  auto slider = makeSlider(kFivePages, 1, 100, 100);  // the frame covers 100..702 x 100..516
  events.clear();
  // The left edge belongs to the frame and the right and bottom edges do not, so 702 and 516 are
  // already outside.
  for (rt::Point outside : {rt::Point{99, 300}, rt::Point{702, 300}, rt::Point{400, 516}}) {
    dragBy(outside, -300);
    settle();
  }
  EXPECT_TRUE(events.empty());
  dragBy({101, 101}, 300);
  settle();
  EXPECT_EQ(slider->currentItemIndex(), 4u);
}

TEST_F(SliderFixture, SlidesEaseOutOverTheirTimes) {
  auto slider = makeSlider(kFivePages);
  struct Case { const char* what; double dx; double from, to, seconds; };
  for (const Case& c : std::vector<Case>{{"return", -150, 150, 0, 0.2}, {"switch", -250, 250, 602, 0.2}}) {
    h.stage().pointerDown({500, 150});
    h.tick();
    h.stage().pointerMove({500 + c.dx, 150});
    h.tick();
    h.stage().pointerUp({500 + c.dx, 150});
    // Half the duration in milliseconds, since `seconds` * 1000 / 2 is `seconds` * 500. Quad-out
    // has then covered 1 - 0.5 * 0.5 = 0.75 of the way: the return stands at 37.5 and the switch
    // at 514.
    h.clock().advance(c.seconds * 500);
    h.loop().tick();
    EXPECT_NEAR(slider->diffX(), c.from + (c.to - c.from) * 0.75, 1e-6) << c.what;  // quad-out at half time
    settle();
  }
  // The switch row above left the slider on page 1, so this turn leads to page 2. An arrow slide
  // takes 500 ms.
  slider->nextImage();
  h.clock().advance(250);
  h.loop().tick();
  EXPECT_NEAR(slider->diffX(), 602 * 0.75, 1e-6);
  EXPECT_EQ(slider->currentItemIndex(), 1u);  // the switch completes at the end
  h.clock().advance(250);
  h.loop().tick();
  EXPECT_EQ(slider->currentItemIndex(), 2u);
}

TEST_F(SliderFixture, ArrowsTurnOnePageWrapAndWaitForADragOrATurnToEnd) {
  auto slider = makeSlider(kFivePages);
  slider->prevImage();
  settle();
  EXPECT_EQ(slider->currentItemIndex(), 4u);
  slider->nextImage();
  settle();
  EXPECT_EQ(slider->currentItemIndex(), 0u);

  slider->nextImage();
  h.tick(3);
  slider->nextImage();  // pressed twice quickly: one page
  slider->prevImage();
  settle();
  EXPECT_EQ(slider->currentItemIndex(), 1u);

  h.stage().pointerDown({500, 150});
  h.tick();
  h.stage().pointerMove({450, 150});
  h.tick();
  // The 50-unit drag springs back by itself, so a call that was queued instead of dropped would
  // show as page 2.
  slider->nextImage();  // during a drag
  h.stage().pointerUp({450, 150});
  settle();
  EXPECT_EQ(slider->currentItemIndex(), 1u);

  slider->nextImage();
  h.tick(2);
  dragBy({500, 150}, -300);  // a drag during a turn does not start
  settle();
  EXPECT_EQ(slider->currentItemIndex(), 2u);
}

TEST_F(SliderFixture, DisabledAndDisposedSlidersStayStill) {
  auto slider = makeSlider(kFivePages);
  slider->disable();
  slider->nextImage();
  dragBy({500, 150}, -300);
  settle();
  EXPECT_EQ(slider->currentItemIndex(), 0u);

  // Disabled by its host during a turn, it stays disabled when the turn ends.
  slider->enable();
  slider->nextImage();
  h.tick(3);
  // Disabling doesn't cut off the running turn, which still reaches page 1; it only refuses new
  // input afterwards.
  slider->disable();
  settle();
  EXPECT_EQ(slider->currentItemIndex(), 1u);
  events.clear();
  dragBy({500, 150}, -300);
  settle();
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(slider->currentItemIndex(), 1u);

  // Disposing stops a running slide where it is.
  slider->enable();
  slider->nextImage();
  h.tick(3);
  // Unlike disabling, disposing freezes the slide: the offset stays partway and the index never
  // reaches 2.
  const double stoppedAt = slider->diffX();
  slider->dispose();
  settle();
  EXPECT_EQ(slider->diffX(), stoppedAt);
  EXPECT_EQ(slider->currentItemIndex(), 1u);
}

TEST_F(SliderFixture, ASinglePageNeitherDragsNorTurns) {
  auto slider = makeSlider({"test_wide.png"});
  events.clear();
  dragBy({500, 150}, -300);
  slider->nextImage();
  slider->prevImage();
  settle();
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(slider->page(0)->x(), 0);
  EXPECT_EQ(shownPages(*slider), (std::vector<std::size_t>{0}));

  // With no pages there is no current page to move, so arrows, a direct offset and a drag must all
  // pass without touching one.
  auto none = makeSlider({});
  EXPECT_EQ(none->numPages(), 0u);
  none->nextImage();
  none->setDiffX(100);
  dragBy({500, 150}, -300);
  settle();
}

}  // namespace
