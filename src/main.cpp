#include <SDL.h>

#include <future>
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
#include "shell/Startup.h"

namespace {

// Everything the game is made of, made in this order and dropped in the reverse one.
class Game {
 public:
  // Read while the window and renderer open, which is most of the wait for the first frame.
  Game() : boot_(Startup::readBootPackageAhead()), loop_(clock_, settings::kFrameRate) {
    rt::DisplayOptions options;
    options.title = "Aventura saludable";
    options.softwareRenderer = std::string_view(settings::kRenderer) == "software";
    options.avoidSoftwareGl = std::string_view(settings::kRenderer) == "auto";
    display_ = rt::Display::open(options);
    stage_ = std::make_shared<rt::Stage>();
    if (display_) {
      stage_->setDisplay(display_.get());
    } else {
      stage_->setSize(options.windowWidth, options.windowHeight);
    }
    loop_.setParticipant(stage_.get());
    application_ = std::make_unique<Application>(loop_);
    root_ = Main::create(*stage_, std::move(boot_));
  }

  // Until the window is closed.
  void run() { loop_.run(); }

  ~Game() {
    loop_.setParticipant(nullptr);
    root_->removeFromParent();
    root_.reset();
    application_.reset();
#if defined(__SANITIZE_ADDRESS__)
    // Leaks are looked for while the graphics driver is still loaded: closing the display unloads
    // it, and what the driver keeps could no longer be told apart from ours.
    __lsan_do_leak_check();
#endif
    stage_->setDisplay(nullptr);
  }

 private:
  std::future<Startup::BootPackage> boot_;
  rt::RealClock clock_;
  rt::Loop loop_;
  std::unique_ptr<rt::Display> display_;
  std::shared_ptr<rt::Stage> stage_;
  std::unique_ptr<Application> application_;
  std::shared_ptr<Main> root_;
};

}  // namespace

int main(int /*argc*/, char* /*argv*/[]) {
  // Not on the stack: where the browser owns the frame, the loop goes on after main has returned.
  // Nor owned by a static: when the display server goes away, Xlib ends the process from inside an
  // event read, and closing the window from the exit handlers would wait on the dead connection
  // forever, a hidden process spinning a core. Progress is already saved at every change.
  static Game* game = nullptr;
  game = new Game();
  game->run();
  delete game;
  game = nullptr;
  SDL_Quit();
  return 0;
}
