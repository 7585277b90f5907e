// A sheet of every teaching page, drawn by the runtime from the built packages, for looking at
// them one by one: tour/teaching_sheet_<package>.png in the build folder.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <string>
#include <vector>

#include "runtime/Bitmap.h"
#include "runtime/PackageLoader.h"
#include "runtime/Storage.h"
#include "support/HeadlessStage.h"

namespace {

// Loads a built package on a headless stage and pastes its pages into one tall PNG. Each Sheet
// pairs a package with its page names, and the test runs once per Sheet. The load has to finish
// before any page is looked up, because the library is filled by the loader and the pages are then
// fetched from it by name.
struct Sheet {
  const char* package;
  std::vector<std::string> pages;
};

std::vector<std::string> numbered(const std::string& stem, int count, const std::string& ending) {
  std::vector<std::string> out;
  for (int i = 1; i <= count; ++i) out.push_back(stem + std::to_string(i) + ending);
  return out;
}

class TeachingSheet : public ::testing::TestWithParam<Sheet> {};

TEST_P(TeachingSheet, EveryPageIsInItsPackageAndDrawn) {
  const Sheet& sheet = GetParam();
  testsupport::HeadlessStage h(1060, 2160);
  rt::Storage::redirectInstallFolder(std::filesystem::current_path());
  rt::Library library;
  rt::PackageLoader loader(library);
  bool done = false, ok = false;
  loader.load(rt::Storage::installedFile("aventura", std::string(sheet.package) + ".pkg").string(),
              [&](const rt::PackageLoadResult& r) {
                done = true;
                ok = r.ok;
              });
  // Pictures decode on a worker in real time: the bound is a wall-clock one.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  // If the deadline passes first, ok is still false and the assertion below ends the test.
  while (!done && std::chrono::steady_clock::now() < deadline) {
    h.tick();
    std::this_thread::yield();
  }
  ASSERT_TRUE(ok) << sheet.package;
  // Two columns at design size: owl pages (406 x 240) and content pages (602 x 416).
  double y[2] = {10, 10};
  for (const auto& name : sheet.pages) {
    auto picture = library.picture(name);
    ASSERT_TRUE(picture) << name;
    auto bitmap = std::make_shared<rt::Bitmap>(picture);
    // rfind from position 0 can match only at the start of the name, so this is a prefix test.
    const int column = name.rfind("img_buho", 0) == 0 ? 0 : 1;
    bitmap->setPosition(column == 0 ? 10 : 430, y[column]);
    // Each column keeps its own height. Five content pages of 416 end at 10 + 5 * 426 = 2140,
    // inside the stage's 2160.
    y[column] += bitmap->height() + 10;
    h.stage().addChild(bitmap);
  }
  h.tick();
  std::filesystem::create_directories("tour");
  EXPECT_TRUE(h.writePng(std::string("tour/teaching_sheet_") + sheet.package + ".png"));
}

INSTANTIATE_TEST_SUITE_P(
    Packages, TeachingSheet,
    ::testing::Values(Sheet{"macro1_assets", [] {
                              auto p = numbered("img_buho_1_", 2, ".png");
                              for (auto& c : numbered("bm_contenido_1_", 5, ".jpg")) p.push_back(c);
                              return p;
                            }()},
                      Sheet{"macro2_assets",
                            [] {
                              auto p = numbered("img_buho_2_", 3, ".png");
                              for (auto& c : numbered("bm_contenido_2_", 3, ".jpg")) p.push_back(c);
                              return p;
                            }()}),
    [](const auto& testInfo) { return std::string(testInfo.param.package); });

}  // namespace
