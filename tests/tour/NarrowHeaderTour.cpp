// The header on displays narrower than 4:3 (a 5:4 classroom monitor, a tablet held upright), where
// its right-hand pieces keep to the screen's edge: the world map and both games.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../screens/ScreenFixture.h"
#include "kit/windows/WindowMC.h"
#include "sections/SectionJuegoAlimentacionMC.h"
#include "sections/SectionJuegoHidratacionMC.h"
#include "sections/SectionMacro1MC.h"
#include "sections/SectionMacro2MC.h"

namespace {

// The parameter is the window's width and height in pixels, and each test instance builds its own
// app at that size.
class NarrowHeaderTour : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  NarrowHeaderTour() : app(GetParam().first, GetParam().second) {}

  // The size leads the file name, as in tour/1280x1024_80_header_mundo.png, so the shapes do not
  // overwrite each other's pictures. A failed write is reported without stopping the later shots.
  void shoot(const std::string& name) {
    std::filesystem::create_directories("tour");
    const std::string path =
        "tour/" + std::to_string(GetParam().first) + "x" + std::to_string(GetParam().second) + "_" + name + ".png";
    EXPECT_TRUE(app.h.writePng(path)) << path;
  }
  // True once the section of type T is reached and no progress is pending, so the caller can act
  // on it at once.
  template <class T>
  bool reach(const char* section) {
    Globals::openSection(section);
    return app.reach<T>() && app.tickUntil([] { return !Globals::onProgress(); });
  }
  // The game's instructions, shown before its first game, closed.
  bool closeWindows() {
    const auto& windows = app.main->windowsHolder_mc;
    while (windows->numChildren()) {
      // Takes the last child, the topmost one, first.
      auto w = std::dynamic_pointer_cast<WindowMC>(windows->getChildAt(windows->numChildren() - 1));
      if (!w) return false;
      w->close();
      // Waits until the window has left its holder; otherwise the loop would find the same one and
      // close it again.
      if (!app.tickUntil([&] { return !w->parent() && !Globals::onProgress(); })) return false;
    }
    return screentest::waitForCoverGone(app);
  }

  shelltest::App app;
};

// Each game is entered from its own macro section, and its windows are closed before the shot.
TEST_P(NarrowHeaderTour, WorldMapAndGames) {
  ASSERT_TRUE(screentest::reachMundo(app));
  app.h.tick(10);
  shoot("80_header_mundo");
  ASSERT_TRUE(reach<SectionMacro1MC>("macro1"));
  ASSERT_TRUE(reach<SectionJuegoAlimentacionMC>("juegoAlimentacion"));
  ASSERT_TRUE(closeWindows());
  app.h.tick(10);
  shoot("81_header_juegoAlimentacion");
  ASSERT_TRUE(reach<SectionMacro2MC>("macro2"));
  ASSERT_TRUE(reach<SectionJuegoHidratacionMC>("juegoHidratacion"));
  ASSERT_TRUE(closeWindows());
  app.h.tick(10);
  shoot("82_header_juegoHidratacion");
}

// Width over height is 1.25 and 0.75, both under 4:3.
INSTANTIATE_TEST_SUITE_P(Shapes, NarrowHeaderTour, ::testing::Values(std::pair{1280, 1024}, std::pair{768, 1024}),
                         [](const auto& testInfo) {
                           // Test names allow no punctuation such as a comma, so an "x" joins the
                           // numbers.
                           return std::to_string(testInfo.param.first) + "x" + std::to_string(testInfo.param.second);
                         });

}  // namespace
