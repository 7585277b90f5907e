#pragma once
// Shared set-up of the store's tests: temporary private and install folders, a manual clock
// driving the loop, an HTTP client, and captured debug and log-panel output.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "StandInServer.h"
#include "data/AppData.h"
#include "kit/remote/phpgateway/PHPGateway.h"
#include "runtime/Clock.h"
#include "runtime/Debug.h"
#include "runtime/HttpClient.h"
#include "runtime/Loop.h"
#include "runtime/Random.h"
#include "runtime/Storage.h"
#include "shell/Application.h"
#include "shell/Main.h"
#include "support/DebugLines.h"
#include "support/ScratchFolder.h"

namespace fs = std::filesystem;

inline void writeBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

inline std::string readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Files written while it lives stop at `bytes`, as on a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &previous_);
    previousSignal_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = previous_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousSignal_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit previous_{};
  void (*previousSignal_)(int) = nullptr;
};

class StoreFixture : public ::testing::Test {
 protected:
  static constexpr const char* kVersion = "9.8.7";

  void SetUp() override {
    application = std::make_unique<Application>(loop);
    ASSERT_FALSE(scratch.path().empty());
    root = scratch.path();
    saveFolder = root / "save";
    installFolder = root / "install";
    fs::create_directories(saveFolder);
    fs::create_directories(installFolder);
    writeBytes(installFolder / "application.json", std::string(R"({"name":"aventura","version":")") + kVersion + "\"}");
    rt::Storage::redirectPrivateFolder(saveFolder);
    rt::Storage::redirectInstallFolder(installFolder);
    debugLines.clear();
    rt::Random::seed(20150101);
    PHPGateway::EXECUTE_FILE = refusing.url();
    PHPGateway::TIMEOUT_MS = 2000;
  }

  void TearDown() override { application.reset(); }

  fs::path savePath() const { return saveFolder / AppData::fileName; }
  std::string saved() const { return readBytes(savePath()); }
  nlohmann::ordered_json savedJson() const { return nlohmann::ordered_json::parse(saved()); }
  void writeSave(const std::string& bytes) const { writeBytes(savePath(), bytes); }

  std::vector<std::string> savedKeys() const {
    std::vector<std::string> keys;
    const auto file = savedJson();
    for (const auto& [key, value] : file.items()) keys.push_back(key);
    return keys;
  }

  bool debugHas(const std::string& line) const { return debugLines.has(line); }
  std::size_t logCount(const std::string& line) const {
    const auto& lines = Main::loggedLines();
    return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
  }

  // Ticks with the manual clock standing still until `done`, waiting for the network between
  // ticks; gives up after `realMs` of real time.
  bool tickUntil(const std::function<bool()>& done, int realMs = 5000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(realMs);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      http().waitForNetwork(20);
      loop.tick();
    }
    return done();
  }

  // Ticks until every request has ended and its completion has run.
  bool settle(int realMs = 5000) {
    return tickUntil([this] { return http().pendingCount() == 0; }, realMs);
  }

  // Moves the manual clock on tick by tick, so timers fire when they are due.
  void advance(double ms) {
    const double target = clock.nowMs() + ms;
    while (clock.nowMs() < target) {
      clock.advance(std::min(loop.tickMs(), target - clock.nowMs()));
      loop.tick();
    }
  }

  rt::HttpClient& http() { return application->http(); }

  // Every service's state and the runtime's, fresh for each test.
  std::unique_ptr<Application> application;
  testsupport::ScratchFolder scratch{"store-test"};
  fs::path root, saveFolder, installFolder;
  testsupport::DebugLines debugLines;
  standin::Port refusing{standin::Port::Kind::Refusing};
  rt::ManualClock clock;
  rt::Loop loop{clock, 30};
};
