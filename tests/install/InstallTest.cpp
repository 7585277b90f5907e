// The installed game: what `cmake --install` lays out in a fresh prefix, whether Debian's validators
// accept its menu entry and metadata, and whether the game starts from there, away from the build folder.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/ScratchFolder.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr const char* kStartScreenLine = "track event SectionInicio/init";
constexpr std::chrono::seconds kStartDeadline{120};
constexpr std::chrono::seconds kStopDeadline{20};
// Packing and checking the .deb strip and read the whole game.
constexpr std::chrono::seconds kPackagingDeadline{240};
constexpr int kIconSizes[] = {48, 64, 128, 256};

struct Outcome {
  int status = -1;
  std::string output;
};

class Process {
 public:
  // Starts argv with its standard output and error on one pipe; extra entries of env override.
  Process(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env = {},
          const fs::path& workingFolder = {}) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    if (!workingFolder.empty()) posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
    std::vector<std::string> environment = mergedEnvironment(env);
    std::vector<char*> envp = pointers(environment);
    std::vector<std::string> args = argv;
    std::vector<char*> argp = pointers(args);
    if (posix_spawnp(&pid_, argp[0], &actions, nullptr, argp.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    out_ = fds[0];
  }
  ~Process() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) close(out_);
  }
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  bool started() const { return pid_ > 0; }
  const std::string& output() const { return output_; }

  // Reads output until `text` shows up (true) or the process closes it or the deadline passes (false).
  bool waitForText(const std::string& text, std::chrono::steady_clock::duration limit) {
    return waitFor([&](const std::string& output) { return output.find(text) != std::string::npos; }, limit);
  }

  // Reads output until `seen` holds for all of it so far, as waitForText does.
  template <class Seen>
  bool waitFor(Seen seen, std::chrono::steady_clock::duration limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!seen(output_)) {
      if (!readSome(deadline)) return false;
    }
    return true;
  }

  // Waits for the process to end, asking it to with `signal` first when given; its exit status.
  int finish(int signal = 0, std::chrono::seconds limit = kStopDeadline) {
    if (pid_ <= 0) return -1;
    if (signal) kill(pid_, signal);
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (readSome(deadline)) {
    }
    if (std::chrono::steady_clock::now() >= deadline) kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

 private:
  static std::vector<std::string> mergedEnvironment(const std::map<std::string, std::string>& extra) {
    std::vector<std::string> merged;
    for (char** entry = environ; *entry; ++entry) {
      const std::string item = *entry;
      if (!extra.contains(item.substr(0, item.find('=')))) merged.push_back(item);
    }
    for (const auto& [name, value] : extra) merged.push_back(name + "=" + value);
    return merged;
  }
  static std::vector<char*> pointers(std::vector<std::string>& items) {
    std::vector<char*> result;
    for (auto& item : items) result.push_back(item.data());
    result.push_back(nullptr);
    return result;
  }
  bool readSome(std::chrono::steady_clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (out_ < 0 || left.count() <= 0) return false;
    pollfd fd{out_, POLLIN, 0};
    if (poll(&fd, 1, static_cast<int>(left.count())) <= 0) return false;
    char buffer[4096];
    const ssize_t n = read(out_, buffer, sizeof buffer);
    if (n <= 0) return false;
    output_.append(buffer, static_cast<size_t>(n));
    return true;
  }

  pid_t pid_ = -1;
  int out_ = -1;
  std::string output_;
};

Outcome run(const std::vector<std::string>& argv, std::chrono::seconds limit = kStopDeadline) {
  Process process(argv);
  if (!process.started()) return {};
  const int status = process.finish(0, limit);
  return {status, process.output()};
}

// The first line of output that is a number alone, or empty when there is none yet.
std::string numberLine(const std::string& output) {
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos && !lines.eof()) return line;
  }
  return {};
}

std::string fileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Width and height from a PNG's header chunk; zeros when it is no PNG.
std::pair<uint32_t, uint32_t> pngSize(const fs::path& path) {
  const std::string bytes = fileText(path);
  if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
  auto word = [&](size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
  };
  return {word(16), word(20)};
}

// key=value lines of the [Desktop Entry] group.
std::map<std::string, std::string> desktopEntry(const fs::path& path) {
  std::map<std::string, std::string> keys;
  std::istringstream lines(fileText(path));
  for (std::string line; std::getline(lines, line);) {
    const auto equals = line.find('=');
    if (equals != std::string::npos) keys[line.substr(0, equals)] = line.substr(equals + 1);
  }
  return keys;
}

// Every file and folder under root, with each file's size and modification time.
std::map<std::string, std::string> snapshot(const fs::path& root) {
  std::map<std::string, std::string> entries;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    std::string state = entry.is_directory() ? "folder" : std::to_string(entry.file_size());
    state += " " + std::to_string(entry.last_write_time().time_since_epoch().count());
    entries[fs::relative(entry.path(), root).string()] = state;
  }
  return entries;
}

class InstalledGame : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    root_ = new testsupport::ScratchFolder("aventura-install");
    ASSERT_FALSE(root_->path().empty());
    install_ = run({CMAKE_COMMAND, "--install", BUILD_DIR, "--prefix", prefix().string()});
  }
  static void TearDownTestSuite() {
    delete root_;
  }
  void SetUp() override { ASSERT_EQ(install_.status, 0) << install_.output; }

  static fs::path prefix() { return *root_ / "prefix"; }
  static fs::path home() { return *root_ / "home"; }
  static fs::path desktopFile() { return prefix() / "share/applications" / (std::string(APP_ID) + ".desktop"); }
  static fs::path metainfoFile() { return prefix() / "share/metainfo" / (std::string(APP_ID) + ".metainfo.xml"); }
  // The installed game started with a home of its own, silent, on the given video driver.
  static Process startGame(std::map<std::string, std::string> env) {
    env.insert({{"SDL_AUDIODRIVER", "dummy"},
                {"HOME", home().string()},
                {"XDG_DATA_HOME", (home() / ".local/share").string()},
                {"ASAN_OPTIONS", "detect_leaks=0"}});
    return Process({(prefix() / "games/aventura").string()}, env, home());
  }

  static testsupport::ScratchFolder* root_;
  static Outcome install_;
};

testsupport::ScratchFolder* InstalledGame::root_ = nullptr;
Outcome InstalledGame::install_;

// Exactly the game's files: a stray tool, test library or header in the prefix is a fault too.
TEST_F(InstalledGame, LaysOutExactlyTheGamesFiles) {
  std::set<std::string> expected = {
      "games/aventura",
      "share/aventura/application.json",
      "share/applications/" + std::string(APP_ID) + ".desktop",
      "share/metainfo/" + std::string(APP_ID) + ".metainfo.xml",
      "share/icons/hicolor/scalable/apps/" + std::string(APP_ID) + ".svg",
      "share/doc/aventura-saludable/copyright",
      "share/doc/aventura-saludable/changelog.gz",
      "share/man/man6/aventura.6.gz",
  };
  for (int size : kIconSizes) {
    const std::string folder = std::to_string(size) + "x" + std::to_string(size);
    expected.insert("share/icons/hicolor/" + folder + "/apps/" + APP_ID + ".png");
  }
  for (const auto& entry : fs::directory_iterator(BUILD_DIR)) {
    if (entry.path().extension() == ".pkg") expected.insert("share/aventura/" + entry.path().filename().string());
  }
  ASSERT_GT(expected.size(), 9u) << "the build folder holds no packages";

  std::set<std::string> installed;
  for (const auto& entry : fs::recursive_directory_iterator(prefix())) {
    if (!entry.is_directory()) installed.insert(fs::relative(entry.path(), prefix()).string());
  }
  EXPECT_EQ(installed, expected);
  EXPECT_NE(fs::status(prefix() / "games/aventura").permissions() & fs::perms::owner_exec, fs::perms::none);
}

TEST_F(InstalledGame, IconsHaveTheSizesOfTheirFolders) {
  for (int size : kIconSizes) {
    const std::string folder = std::to_string(size) + "x" + std::to_string(size);
    const auto icon = prefix() / "share/icons/hicolor" / folder / "apps" / (std::string(APP_ID) + ".png");
    const auto expected = std::pair<uint32_t, uint32_t>(static_cast<uint32_t>(size), static_cast<uint32_t>(size));
    EXPECT_EQ(pngSize(icon), expected) << icon;
  }
}

// The validators check the syntax; these keys are what the menu needs to find and start the game.
TEST_F(InstalledGame, MenuEntryStartsTheInstalledGameWithItsIcon) {
  auto keys = desktopEntry(desktopFile());
  EXPECT_EQ(keys["Name"], "Aventura saludable");
  EXPECT_EQ(keys["Categories"], "Game;Education;KidsGame;");
  EXPECT_EQ(keys["Icon"], APP_ID);
  EXPECT_FALSE(keys["Comment"].empty());
  EXPECT_FALSE(keys["Comment[es]"].empty());
  EXPECT_TRUE(fs::exists(prefix() / "games" / keys["Exec"])) << keys["Exec"];
  EXPECT_NE(fileText(metainfoFile()).find("<launchable type=\"desktop-id\">" + desktopFile().filename().string()),
            std::string::npos);
}

TEST_F(InstalledGame, DebiansValidatorsAcceptTheMenuEntryAndMetadata) {
  const Outcome desktop = run({DESKTOP_FILE_VALIDATE, desktopFile().string()});
  EXPECT_EQ(desktop.status, 0) << desktop.output;
  // Hints are allowed: two main categories (Game, Education) are what the menu entry asks for.
  for (const char* level : {"error:", "warning:"}) EXPECT_EQ(desktop.output.find(level), std::string::npos) << desktop.output;
  const Outcome metainfo = run({APPSTREAMCLI, "validate", "--no-net", "--no-color", metainfoFile().string()});
  EXPECT_EQ(metainfo.status, 0) << metainfo.output;
}

// The .deb a classroom installs: Debian's package checker finds no error and no warning in it.
TEST_F(InstalledGame, DebiansPackageCheckerAcceptsTheDeb) {
  const fs::path folder = *root_ / "deb";
  const Outcome packed = run({CPACK_COMMAND, "--config", std::string(BUILD_DIR) + "/CPackConfig.cmake", "-B", folder.string()}, kPackagingDeadline);
  ASSERT_EQ(packed.status, 0) << packed.output;
  std::vector<fs::path> debs;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() == ".deb") debs.push_back(entry.path());
  }
  ASSERT_EQ(debs.size(), 1u) << packed.output;
  const Outcome checked = run({LINTIAN, "--no-tag-display-limit", debs.front().string()}, kPackagingDeadline);
  EXPECT_EQ(checked.status, 0) << checked.output;
  std::istringstream lines(checked.output);
  for (std::string line; std::getline(lines, line);) {
    EXPECT_NE(line.rfind("E: ", 0), 0u) << line;
    EXPECT_NE(line.rfind("W: ", 0), 0u) << line;
  }
}

// Started from the prefix, away from the build folder, the game finds its packages in
// share/aventura/ and gets to the start screen, writing nothing into the prefix.
TEST_F(InstalledGame, StartsFromThePrefixToTheStartScreen) {
  fs::create_directories(home());
  const auto before = snapshot(prefix());
  Process game = startGame({{"SDL_VIDEODRIVER", "offscreen"}});
  ASSERT_TRUE(game.started());
  const bool reached = game.waitForText(kStartScreenLine, kStartDeadline);
  game.finish(SIGTERM);
  EXPECT_TRUE(reached) << game.output();
  EXPECT_EQ(game.output().find("no such file"), std::string::npos) << game.output();
  EXPECT_EQ(snapshot(prefix()), before);
}

// When the display server goes away under it (the session ends, the server crashes), the game ends
// too, instead of staying behind as a hidden process that spins a core.
TEST_F(InstalledGame, EndsWhenItsDisplayServerGoesAway) {
  Process server({"Xvfb", "-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
  if (!server.started()) GTEST_SKIP() << "Xvfb is not installed";
  ASSERT_TRUE(server.waitFor([](const std::string& output) { return !numberLine(output).empty(); }, kStartDeadline))
      << server.output();
  fs::create_directories(home());
  Process game = startGame({{"DISPLAY", ":" + numberLine(server.output())}, {"SDL_VIDEODRIVER", "x11"}});
  ASSERT_TRUE(game.started());
  ASSERT_TRUE(game.waitForText(kStartScreenLine, kStartDeadline)) << game.output();
  server.finish(SIGTERM);
  EXPECT_NE(game.finish(), 128 + SIGKILL) << "still running " << kStopDeadline.count()
                                          << " s after its display server ended:\n" << game.output();
}

}  // namespace
