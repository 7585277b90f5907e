/*
 * Checks that the window opened as "acercaDe" shows the version in application.json as it stands
 * at each opening. The helper opens the window, reads its field and closes it again; the test runs
 * it once on the installed folder and once on a scratch folder holding 9.8.7.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ScreenFixture.h"
#include "data/AppData.h"
#include "runtime/Storage.h"
#include "runtime/TextField.h"
#include "sections/SectionInicioMC.h"
#include "windows/WindowAcercaDeMC.h"
#include "support/ScratchFolder.h"

namespace {

std::string shownVersion(shelltest::App& app) {
  auto window = std::dynamic_pointer_cast<WindowAcercaDeMC>(Globals::openWindow("acercaDe"));
  if (!window) return "no window";
  app.h.tick(45);
  auto field = window->control<rt::TextField>("version_txt");
  const std::string text = field ? field->text() : "no version field";
  window->close();
  // The cover must be gone before the helper can open the window a second time.
  screentest::waitForCoverGone(app);
  return text;
}

// The version comes from the packaging descriptor each time the window opens, so an update
// installed under a running game shows at once.
TEST(AcercaDe, ShowsTheVersionOfThePackagingDescriptorReadOnEachOpening) {
  shelltest::App app;
  ASSERT_TRUE(app.reach<SectionInicioMC>());
  const std::string installed = AppData::appVersion();
  ASSERT_FALSE(installed.empty());
  EXPECT_EQ(shownVersion(app), installed);

  const testsupport::ScratchFolder updated("aventura-acercade");
  updated.write("application.json", std::string(R"({"name":"aventura","version":"9.8.7"})"));
  rt::Storage::redirectInstallFolder(updated.path());
  EXPECT_EQ(shownVersion(app), "9.8.7");
  // The redirect is static state that outlives this test. The checks above it don't abort, so it
  // is undone even when the version differs.
  rt::Storage::redirectInstallFolder(std::filesystem::current_path());
}

}  // namespace
