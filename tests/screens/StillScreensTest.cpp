#include <gtest/gtest.h>

#include "ScreenFixture.h"
#include "sections/SectionMacro2MC.h"

namespace {

using shelltest::App;

// Frames presented over two seconds of the loop's clock, once the screen had `settle` ms to
// finish its entrance.
std::uint64_t framesOverTwoSecondsAfter(App& app, double settle) {
  app.h.advanceTime(settle);
  const std::uint64_t before = app.h.stage().framesPresented();
  app.h.advanceTime(2000);
  return app.h.stage().framesPresented() - before;
}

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

}  // namespace
