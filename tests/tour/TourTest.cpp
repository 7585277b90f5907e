// The screenshot tour: walks through the screens and windows with simulated presses and writes
// one PNG each into the build folder's tour/ directory, at a desktop, a wide and a phone shape.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../shell/AppFixture.h"
#include "kit/windows/WindowMC.h"
#include "sections/SectionInicioMC.h"

namespace {

struct Shape {
  int width, height;
};

class Tour : public ::testing::TestWithParam<Shape> {
 protected:
  void shoot(shelltest::App& app, const std::string& name) {
    const auto& p = GetParam();
    std::filesystem::create_directories("tour");
    const std::string path = "tour/" + std::to_string(p.width) + "x" + std::to_string(p.height) + "_" + name + ".png";
    EXPECT_TRUE(app.h.writePng(path)) << path;
  }
};

TEST_P(Tour, ShellScreens) {
  shelltest::App app(GetParam().width, GetParam().height);
  app.h.tick(40);
  shoot(app, "01_loading");
  ASSERT_TRUE(app.reach<SectionInicioMC>());
  app.h.tick(45);
  shoot(app, "02_inicio");
  auto window = Globals::openWindow("acercaDe");
  ASSERT_TRUE(window);
  app.h.tick(45);
  shoot(app, "03_acercade");
}

INSTANTIATE_TEST_SUITE_P(Shapes, Tour, ::testing::Values(Shape{1024, 768}, Shape{1920, 1080}, Shape{2340, 1080}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
