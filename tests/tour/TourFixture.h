// The screenshot tour's fixture: every TEST_P(Tour, ...) in this folder runs at the desktop, wide
// and phone shapes and writes tour/<width>x<height>_<name>.png into the build folder. Every shot
// also checks the texts it shows (TextFit.h).
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../shell/AppFixture.h"
#include "TextFit.h"

namespace tour {

// Covered or cut texts whose mend another change brings; each goes when its fix has landed.
struct KnownTextFault {
  const char* shot;   // part of the shot's file name (shape and name)
  const char* field;  // part of the field's path
  const char* why;
};
inline const std::vector<KnownTextFault> kKnownTextFaults = {
    // Still open: scrolled by a drag, the department list stops between rows, and its frame covers
    // the rows cut at its edges.
    {"registro_lista", "departamento_mc/menu_mc/rows_mc", "the list scrolled between rows"},
};

inline bool known(const std::string& shot, const TextFault& f) {
  for (const auto& k : kKnownTextFaults) {
    if (shot.find(k.shot) != std::string::npos && f.field.find(k.field) != std::string::npos) return true;
  }
  return false;
}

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
    for (const TextFault& f : textFaults(app)) {
      if (!known(path, f)) ADD_FAILURE() << path << ": " << f.field << " \"" << f.text << "\" " << f.what;
    }
  }
};

}  // namespace tour
