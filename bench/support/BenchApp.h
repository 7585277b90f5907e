#pragma once
#include <filesystem>
#include <future>
#include <memory>

#include "shell/Main.h"
#include "support/HeadlessStage.h"

class Application;

namespace bench {

// The real application on a headless stage with the packages as built, a private folder of its
// own (removed afterwards) and the manual clock of the tests. The window opens first; start()
// then makes the application, so what the bare window costs can be measured between the two. As
// in the game, the boot package is read while the window and renderer open.
class BenchApp {
 public:
  // `avoidSoftwareGl`: the game's default choice of renderer (see DisplayOptions).
  BenchApp(int width, int height, bool softwareRenderer = false, bool avoidSoftwareGl = false);
  void start();
  ~BenchApp();
  BenchApp(const BenchApp&) = delete;
  BenchApp& operator=(const BenchApp&) = delete;

  testsupport::HeadlessStage& headless() { return h_; }
  // After start().
  Main& main() { return *main_; }

 private:
  std::filesystem::path privateFolder_;
  std::future<Startup::BootPackage> boot_;
  testsupport::HeadlessStage h_;
  std::unique_ptr<Application> application_;
  std::shared_ptr<Main> main_;
};

}  // namespace bench
