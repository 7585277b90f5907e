/*
 * Brings the application up on a headless stage in two steps, construction then start(), and tears
 * it down in the opposite order.
 */
#include "BenchApp.h"

#include <unistd.h>

#include "runtime/Storage.h"
#include "shell/Application.h"
#include "shell/Main.h"

namespace bench {

namespace {

std::future<Startup::BootPackage> readBootPackageAhead() {
  rt::Storage::redirectInstallFolder(PACKAGES_DIR);
  return Startup::readBootPackageAhead();
}

}  // namespace

// Members initialise in declaration order, so the package read is requested before h_ opens the
// window.
BenchApp::BenchApp(int width, int height, bool softwareRenderer, bool avoidSoftwareGl)
    : privateFolder_(std::filesystem::temp_directory_path() / ("aventura-bench-" + std::to_string(::getpid()))),
      boot_(readBootPackageAhead()),
      h_(width, height, 30, softwareRenderer, avoidSoftwareGl) {}

void BenchApp::start() {
  std::filesystem::create_directories(privateFolder_);
  application_ = std::make_unique<Application>(h_.loop());
  // The application's own: it goes with it.
  rt::Storage::redirectPrivateFolder(privateFolder_);
  // The move empties boot_, so start() works once per object.
  main_ = Main::create(h_.stage(), std::move(boot_));
}

// main_ is null when start() never ran.
BenchApp::~BenchApp() {
  if (main_) main_->removeFromParent();
  main_.reset();
  application_.reset();
  std::filesystem::remove_all(privateFolder_);
}

}  // namespace bench
