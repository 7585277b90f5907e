#include <SDL.h>

#include <memory>

#include "BuildSettings.h"
#include "runtime/Clock.h"
#include "runtime/Display.h"
#include "runtime/HttpClient.h"
#include "runtime/Loop.h"
#include "runtime/Stage.h"
#include "shell/Main.h"

int main(int /*argc*/, char* /*argv*/[]) {
  rt::RealClock clock;
  rt::Loop loop(clock, settings::kFrameRate);
  rt::DisplayOptions options;
  options.title = "Aventura saludable";
  auto display = rt::Display::open(options);
  auto stage = std::make_shared<rt::Stage>();
  if (display) {
    stage->setDisplay(display.get());
  } else {
    stage->setSize(options.windowWidth, options.windowHeight);
  }
  loop.setParticipant(stage.get());
  rt::HttpClient http(loop);
  auto root = Main::create(*stage);
  loop.run();
  loop.setParticipant(nullptr);
  stage->setDisplay(nullptr);
  SDL_Quit();
  return 0;
}
