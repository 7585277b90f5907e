#include <SDL.h>

#include <memory>
#include <string_view>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "BuildSettings.h"
#include "runtime/Clock.h"
#include "runtime/Display.h"
#include "runtime/Loop.h"
#include "runtime/Stage.h"
#include "shell/Application.h"
#include "shell/Main.h"

namespace {

// Runs the game until the window is closed. Everything made here is gone when it returns.
void runGame() {
  // Read while the window and renderer open, which is most of the wait for the first frame.
  auto boot = Startup::readBootPackageAhead();
  rt::RealClock clock;
  rt::Loop loop(clock, settings::kFrameRate);
  rt::DisplayOptions options;
  options.title = "Aventura saludable";
  options.softwareRenderer = std::string_view(settings::kRenderer) == "software";
  options.avoidSoftwareGl = std::string_view(settings::kRenderer) == "auto";
  auto display = rt::Display::open(options);
  auto stage = std::make_shared<rt::Stage>();
  if (display) {
    stage->setDisplay(display.get());
  } else {
    stage->setSize(options.windowWidth, options.windowHeight);
  }
  loop.setParticipant(stage.get());
  auto application = std::make_unique<Application>(loop);
  auto root = Main::create(*stage, std::move(boot));
  loop.run();
  loop.setParticipant(nullptr);
  root->removeFromParent();
  root.reset();
  application.reset();
#if defined(__SANITIZE_ADDRESS__)
  // Leaks are looked for while the graphics driver is still loaded: closing the display unloads
  // it, and what the driver keeps could no longer be told apart from ours.
  __lsan_do_leak_check();
#endif
  stage->setDisplay(nullptr);
}

}  // namespace

int main(int /*argc*/, char* /*argv*/[]) {
  runGame();
  SDL_Quit();
  return 0;
}
