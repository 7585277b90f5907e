#pragma once
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "events/AssetManagerEvent.h"
#include "kit/ServiceState.h"
#include "managers/AssetManager.h"
#include "runtime/Clock.h"
#include "runtime/Loop.h"
#include "runtime/Storage.h"
#include "support/PngBytes.h"
#include "support/ScratchFolder.h"
#include "support/Waiting.h"
#include "support/ZipBytes.h"

namespace testpkg {

using Bytes = std::vector<std::uint8_t>;

// A package file: manifest.json and the files it names, zipped.
inline Bytes zipped(const std::string& manifest, const std::map<std::string, Bytes>& files) {
  std::map<std::string, Bytes> all = files;
  all["manifest.json"] = Bytes(manifest.begin(), manifest.end());
  return testsupport::zipOf(all);
}

// A small opaque PNG.
inline Bytes pngBytes(int size) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 200, 40, 40, 255));
  Bytes out = testsupport::pngBytes(surface);
  SDL_FreeSurface(surface);
  return out;
}

// An install folder of its own for one test, holding package files.
class InstallFolder {
 public:
  InstallFolder() { rt::Storage::redirectInstallFolder(folder_.path()); }
  ~InstallFolder() { rt::Storage::redirectInstallFolder({}); }
  void write(const std::string& package, const Bytes& bytes) const { folder_.write(package + ".pkg", bytes); }

 private:
  testsupport::ScratchFolder folder_{"install"};
};

using testsupport::tickUntil;

// A loop on the manual clock, an install folder of the test's own and a fresh asset manager.
class PackageTest : public ::testing::Test {
 protected:
  rt::ManualClock clock;
  rt::Loop loop{clock, 30};
  InstallFolder install;
  ServiceState<AssetManager::State> assetState;

  void SetUp() override { AssetManager::init(); }

  // Loads the packages of the install folder and waits until each is announced loaded.
  void loadAll(const std::vector<std::string>& packages) {
    std::size_t loads = 0;
    auto& assets = AssetManager::getInstance();
    const rt::Connection loaded = assets.connect(AssetManagerEvent::ON_ASSETS_LOADEDS, [&](rt::Event&) { ++loads; });
    for (const auto& package : packages) AssetManager::loadAssets(package);
    EXPECT_TRUE(tickUntil(clock, loop, [&] { return loads == packages.size(); }));
  }
};

}  // namespace testpkg
