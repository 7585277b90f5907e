#include "BenchApp.h"

#include <unistd.h>

#include "managers/AssetManager.h"
#include "managers/SoundManager.h"
#include "runtime/HttpClient.h"
#include "runtime/Storage.h"
#include "shell/Main.h"

namespace bench {

namespace {

std::future<Startup::BootPackage> readBootPackageAhead() {
  rt::Storage::redirectInstallFolder(PACKAGES_DIR);
  return Startup::readBootPackageAhead();
}

}  // namespace

BenchApp::BenchApp(int width, int height, bool softwareRenderer, bool avoidSoftwareGl)
    : privateFolder_(std::filesystem::temp_directory_path() / ("aventura-bench-" + std::to_string(::getpid()))),
      boot_(readBootPackageAhead()),
      h_(width, height, 30, softwareRenderer, avoidSoftwareGl) {}

void BenchApp::start() {
  std::filesystem::create_directories(privateFolder_);
  rt::Storage::redirectPrivateFolder(privateFolder_);
  http_ = std::make_unique<rt::HttpClient>(h_.loop());
  main_ = Main::create(h_.stage(), std::move(boot_));
}

BenchApp::~BenchApp() {
  if (main_) main_->removeFromParent();
  main_.reset();
  AssetManager::reset();
  SoundManager::reset();
  http_.reset();
  std::filesystem::remove_all(privateFolder_);
}

}  // namespace bench
