#include <gtest/gtest.h>

#include "ScreenFixture.h"
#include "runtime/RenderContext.h"
#include "runtime/Screenshot.h"
#include "sections/SectionCasaBuhoMC.h"
#include "sections/SectionMacro1MC.h"
#include "sections/SectionMacro2MC.h"
#include "components/multimediaslider/MultimediaSliderMC.h"
#include "windows/WindowContenidoEducativoMC.h"

namespace {

using shelltest::App;

// Frames presented over `span` ms (two seconds unless told) of the loop's clock, once the screen
// had `settle` ms to finish its entrance.
std::uint64_t framesOverTwoSecondsAfter(App& app, double settle, double span = 2000) {
  app.h.advanceTime(settle);
  const std::uint64_t before = app.h.stage().framesPresented();
  app.h.advanceTime(span);
  return app.h.stage().framesPresented() - before;
}

// The owl's cycle: a breath of two seconds, then six of rest.
constexpr double kOwlCycleMs = 8000;
constexpr int kOwlCycleTicks = 240;

TEST(StillScreens, AScreenAtRestPresentsNoFrameAndTheWorldMapOnlyWhenItsWaterfallsMove) {
  App app;
  ASSERT_TRUE(app.reach<SectionInicioMC>());
  EXPECT_EQ(framesOverTwoSecondsAfter(app, 3000), 0u) << "start screen";
  auto play = app.section()->find<MobileButtonMC>("cartel_mc/btnJugar_mc");
  ASSERT_TRUE(play);
  screentest::tapOn(app, *play);
  ASSERT_TRUE(app.reach<SectionMundoMC>());
  // Its two waterfalls change their drawing every third tick, together.
  EXPECT_EQ(framesOverTwoSecondsAfter(app, 3000), 20u) << "world map";
  ASSERT_TRUE(screentest::tapAndReach<SectionMacro2MC>(app, *app.section()->findByPath("content_mc/btn4_mc")));
  EXPECT_EQ(framesOverTwoSecondsAfter(app, 5000), 0u) << "hydration topic screen";
}

bool within(const SDL_Rect& inner, const rt::Rect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.right() &&
         inner.y + inner.h <= outer.bottom();
}

// How many pixels of the frame on screen differ from a whole frame drawn now; -1 when either
// cannot be read.
int pixelsUnlikeAWholeFrame(App& app) {
  const rt::SurfacePtr kept = rt::capturePresentedFrame(app.h.stage());
  const rt::SurfacePtr fresh = app.h.capture();
  if (!kept || !fresh) return -1;
  int differing = 0;
  for (int y = 0; y < fresh->h; ++y)
    for (int x = 0; x < fresh->w; ++x)
      differing += (testsupport::pixelAt(kept.get(), x, y) | 0xFF000000u) != (testsupport::pixelAt(fresh.get(), x, y) | 0xFF000000u);
  return differing;
}

// Over `ticks` ticks each presented frame draws only around `moving` (where it was and where it
// went, with a pixel of filtering either side), and the screen then shows what a whole frame draws.
void stopClips(rt::DisplayObject& o) {
  if (auto* clip = dynamic_cast<rt::MovieClip*>(&o)) clip->stop();
  if (rt::Container* c = o.asContainer())
    for (const auto& child : c->children()) stopClips(*child);
}

void expectOnlyTheMovingClipRedrawn(App& app, rt::DisplayObject& moving, const char* screen, int ticks = 45) {
  rt::Stage& stage = app.h.stage();
  const std::uint64_t before = stage.framesPresented();
  for (int i = 0; i < ticks; ++i) {
    const rt::Rect from = moving.getBounds(nullptr);
    const std::uint64_t presented = stage.framesPresented();
    app.h.tick();
    if (stage.framesPresented() == presented) continue;
    const rt::Rect to = moving.getBounds(nullptr).united(from);
    const SDL_Rect drawn = stage.lastFrameArea();
    EXPECT_TRUE(within(drawn, {to.x - 3, to.y - 3, to.width + 6, to.height + 6}))
        << screen << ": drew " << drawn.x << "," << drawn.y << " " << drawn.w << "x" << drawn.h << " around "
        << to.x << "," << to.y << " " << to.width << "x" << to.height;
  }
  EXPECT_GT(stage.framesPresented() - before, 0u) << screen << ": its clips move";
  // While a clip scales from tick to tick it is drawn from nearby textures, and at rest from ones
  // of its exact size, as a whole frame draws it: stopped, it is drawn once more at rest, over
  // what the frames before left.
  stopClips(moving);
  moving.setVisible(false);
  moving.setVisible(true);
  app.h.tick();
  EXPECT_EQ(pixelsUnlikeAWholeFrame(app), 0) << screen;
}

// The healthy-food screen's butterflies and bee never rest; the owl takes a breath now and then.
TEST(StillScreens, LoopingClipsRedrawOnlyWhereTheyMove) {
  App app;
  ASSERT_TRUE(screentest::reachMundo(app));
  ASSERT_TRUE(screentest::tapAndReach<SectionMacro1MC>(app, *app.section()->findByPath("content_mc/btn1_mc")));
  app.h.advanceTime(3000);
  auto animation = app.section()->child<rt::DisplayObject>("animacion_mc");
  ASSERT_TRUE(animation);
  expectOnlyTheMovingClipRedrawn(app, *animation, "healthy-food topic screen");
  ASSERT_TRUE(screentest::tapAndReach<SectionCasaBuhoMC>(app, *app.section()->findByPath("btnCasaBuho_mc")));
  app.h.advanceTime(3000);
  auto owl = app.section()->child<rt::DisplayObject>("buho_mc");
  ASSERT_TRUE(owl);
  expectOnlyTheMovingClipRedrawn(app, *owl, "owl's house", kOwlCycleTicks);
}

TEST(StillScreens, TheOwlBreathesForAQuarterOfItsCycleAndRestsWhileTheContentWindowIsOpen) {
  App app;
  ASSERT_TRUE(screentest::reachMundo(app));
  ASSERT_TRUE(screentest::tapAndReach<SectionMacro1MC>(app, *app.section()->findByPath("content_mc/btn1_mc")));
  ASSERT_TRUE(screentest::tapAndReach<SectionCasaBuhoMC>(app, *app.section()->findByPath("btnCasaBuho_mc")));
  const std::uint64_t breathing = framesOverTwoSecondsAfter(app, 3000, kOwlCycleMs);
  EXPECT_GT(breathing, 0u) << "the owl breathes";
  EXPECT_LE(breathing, std::uint64_t(kOwlCycleTicks / 4)) << "and rests";
  auto book = app.section()->findByPath("btnContenido_mc");
  ASSERT_TRUE(book);
  screentest::tapOn(app, *book);
  EXPECT_EQ(framesOverTwoSecondsAfter(app, 1500, kOwlCycleMs), 0u) << "the content window open";
  ASSERT_EQ(app.main->windowsHolder_mc->numChildren(), 1);
  auto window = std::dynamic_pointer_cast<WindowContenidoEducativoMC>(app.main->windowsHolder_mc->getChildAt(0));
  ASSERT_TRUE(window);
  screentest::tapOn(app, *window->control<MobileButtonMC>("btnCerrar_mc"));
  EXPECT_GT(framesOverTwoSecondsAfter(app, 1500, kOwlCycleMs), 0u) << "the window closed, the owl breathes again";
}

// The content window's pages slide under its rounded frame and hide the screen behind them:
// every frame of a page turn, drawn in part, shows what a whole frame draws.
TEST(StillScreens, ThePageTurnsOfTheContentWindowShowWhatWholeFramesDraw) {
  App app;
  ASSERT_TRUE(screentest::reachMundo(app));
  ASSERT_TRUE(screentest::tapAndReach<SectionMacro1MC>(app, *app.section()->findByPath("content_mc/btn1_mc")));
  ASSERT_TRUE(screentest::tapAndReach<SectionCasaBuhoMC>(app, *app.section()->findByPath("btnCasaBuho_mc")));
  screentest::tapOn(app, *app.section()->findByPath("btnContenido_mc"));
  // The window's pages decode on a worker, in real time: one arriving during a turn would redraw
  // the whole window, which is right but not what this looks at.
  ASSERT_TRUE(app.tickUntil([&] { return !app.h.stage().renderContext()->decodingAhead(); }));
  app.h.advanceTime(1500);
  auto window = std::dynamic_pointer_cast<WindowContenidoEducativoMC>(app.main->windowsHolder_mc->getChildAt(0));
  ASSERT_TRUE(window);
  // Turned by the slider itself: a pressed arrow shrinks, and a picture scaled from frame to
  // frame is drawn from a nearby texture.
  MultimediaSliderMC& slider = *window->slider();
  for (const bool forward : {true, false}) {
    const char* arrow = forward ? "next" : "previous";
    if (forward) slider.nextImage();
    else slider.prevImage();
    for (int frame = 0; frame < 12; ++frame) {
      const std::uint64_t presented = app.h.stage().framesPresented();
      app.h.tick();
      if (app.h.stage().framesPresented() == presented) continue;
      const SDL_Rect drawn = app.h.stage().lastFrameArea();
      ASSERT_LT(drawn.w, app.h.stage().stageWidth()) << arrow << ", frame " << frame << ": drawn in part";
      EXPECT_EQ(pixelsUnlikeAWholeFrame(app), 0) << arrow << ", frame " << frame;
    }
  }
}

}  // namespace
