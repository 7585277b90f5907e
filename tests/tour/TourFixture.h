// The screenshot tour's fixture: every TEST_P(Tour, ...) in this folder runs at the desktop, wide
// and phone shapes and writes tour/<width>x<height>_<name>.png into the build folder.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../shell/AppFixture.h"

namespace tour {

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

}  // namespace tour
