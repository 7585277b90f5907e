#pragma once
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <zip.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "events/AssetManagerEvent.h"
#include "managers/AssetManager.h"
#include "runtime/Clock.h"
#include "runtime/Loop.h"
#include "runtime/Storage.h"
#include "support/PngBytes.h"

namespace testpkg {

using Bytes = std::vector<std::uint8_t>;

// A package file: manifest.json and the files it names, zipped.
inline Bytes zipped(const std::string& manifest, const std::map<std::string, Bytes>& files) {
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, nullptr);
  zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, nullptr);
  zip_source_keep(buffer);
  auto add = [&](const std::string& name, const void* data, std::size_t size) {
    zip_file_add(archive, name.c_str(), zip_source_buffer(archive, data, size, 0), ZIP_FL_OVERWRITE);
  };
  add("manifest.json", manifest.data(), manifest.size());
  for (const auto& [name, bytes] : files) add(name, bytes.data(), bytes.size());
  zip_close(archive);
  Bytes out;
  zip_source_open(buffer);
  zip_source_seek(buffer, 0, SEEK_END);
  out.resize(static_cast<std::size_t>(zip_source_tell(buffer)));
  zip_source_seek(buffer, 0, SEEK_SET);
  zip_source_read(buffer, out.data(), out.size());
  zip_source_close(buffer);
  zip_source_free(buffer);
  return out;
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
  InstallFolder() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = std::filesystem::path(::testing::TempDir()) / ("install_" + std::string(test->test_suite_name()) + "_" +
                                                             test->name() + "_" + std::to_string(SDL_GetTicks64()));
    std::filesystem::create_directories(folder_);
    rt::Storage::redirectInstallFolder(folder_);
  }
  ~InstallFolder() {
    rt::Storage::redirectInstallFolder({});
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  void write(const std::string& package, const Bytes& bytes) const {
    std::ofstream out(folder_ / (package + ".pkg"), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

 private:
  std::filesystem::path folder_;
};

// Ticks the loop until `done` holds. Package decoding runs on a worker thread, which takes real
// time, so the bound is a wall-clock one; the loop's own clock is the manual one.
template <class Done>
bool tickUntil(rt::ManualClock& clock, rt::Loop& loop, Done done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    clock.advance(loop.tickMs());
    loop.tick();
    std::this_thread::yield();
  }
  return true;
}

// A loop on the manual clock, an install folder of the test's own and a fresh asset manager.
class PackageTest : public ::testing::Test {
 protected:
  rt::ManualClock clock;
  rt::Loop loop{clock, 30};
  InstallFolder install;

  void SetUp() override {
    AssetManager::reset();
    AssetManager::init();
  }
  void TearDown() override { AssetManager::reset(); }

  // Loads the packages of the install folder and waits until each is announced loaded.
  void loadAll(const std::vector<std::string>& packages) {
    std::size_t loads = 0;
    auto& assets = AssetManager::getInstance();
    const auto listener = assets.addEventListener(AssetManagerEvent::ON_ASSETS_LOADEDS, [&](rt::Event&) { ++loads; });
    for (const auto& package : packages) AssetManager::loadAssets(package);
    EXPECT_TRUE(tickUntil(clock, loop, [&] { return loads == packages.size(); }));
    assets.removeEventListener(listener);
  }
};

}  // namespace testpkg
