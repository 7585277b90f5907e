#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "runtime/Storage.h"
#include "support/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;
using Outcome = rt::FileRead::Outcome;

void writeBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Turns every outcome but a successful read into nullopt, so it cannot tell a missing file from a
// damaged one. The limit is 1,048,576 bytes.
std::optional<std::string> textOf(const rt::Storage& storage, const std::string& name) {
  auto file = storage.read(name, 1 << 20);
  if (!file.ok()) return std::nullopt;
  return file.bytes;
}

class StorageTest : public ::testing::Test {
 protected:
  // With an empty path, the names built from it would be relative to the working folder.
  void SetUp() override { ASSERT_FALSE(folder.empty()); }
  void TearDown() override {
    std::error_code ec;
    // Only one test makes locked.txt; the error_code form lets the others pass here without an
    // exception.
    fs::permissions(folder / "locked.txt", fs::perms::owner_all, ec);
  }
  const testsupport::ScratchFolder scratch{"storage-test"};
  // Members are initialised in order of declaration, so this has to stay below scratch.
  const fs::path folder = scratch.path();
};

TEST_F(StorageTest, WritesReplaceTheWholeFileAndLeaveNothingElse) {
  const rt::Storage storage(folder);
  ASSERT_TRUE(storage.write("datos.txt", "una versión larga del contenido"));
  // The second text is shorter on purpose: overwriting in place without truncating would leave the
  // tail of the first.
  ASSERT_TRUE(storage.write("datos.txt", "corta"));
  EXPECT_EQ(textOf(storage, "datos.txt"), "corta");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
  EXPECT_FALSE(textOf(storage, "otro.txt").has_value());
}

TEST_F(StorageTest, KeepingAsideNeverOverwritesAnEarlierCopy) {
  const rt::Storage storage(folder);
  for (const char* content : {"primera", "segunda", "tercera"}) {
    ASSERT_TRUE(storage.write("datos.txt", content));
    ASSERT_TRUE(storage.keepAside("datos.txt", ".damaged").has_value());
  }
  EXPECT_FALSE(storage.exists("datos.txt"));
  EXPECT_EQ(textOf(storage, "datos.txt.damaged"), "primera");
  EXPECT_EQ(textOf(storage, "datos.txt.damaged.1"), "segunda");
  EXPECT_EQ(textOf(storage, "datos.txt.damaged.2"), "tercera");
  EXPECT_FALSE(storage.keepAside("ausente.txt", ".damaged").has_value());
}

TEST_F(StorageTest, WithoutAFolderNothingIsReadOrWritten) {
  // A failed lookup of the private folder must not fall back to the working folder.
  const rt::Storage none{fs::path()};
  const fs::path cwd = fs::current_path();
  // Any relative write would now land in the scratch folder, where it can be looked for. The
  // change is process-wide, so the checks up to the restore are EXPECT: a failed ASSERT would
  // return with the folder still changed.
  fs::current_path(folder);
  EXPECT_FALSE(none.write("datos.txt", "x"));
  EXPECT_FALSE(none.exists("datos.txt"));
  EXPECT_FALSE(fs::exists(folder / "datos.txt"));
  fs::current_path(cwd);
}

// Whatever sits where a file is expected, reading it returns (a pipe must not hang it, a folder
// must not throw) and says what it found.
TEST_F(StorageTest, OnlyARegularFileWithinTheLimitIsRead) {
  constexpr std::size_t kLimit = 64;
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> plant;
    Outcome outcome;
  };
  const std::vector<Case> cases = {
      {"regular file", [](const fs::path& p) { writeBytes(p, "{\"uuid\":\"1_2\"}"); }, Outcome::Read},
      {"exactly at the limit", [](const fs::path& p) { writeBytes(p, std::string(kLimit, 'x')); }, Outcome::Read},
      {"nothing there", [](const fs::path&) {}, Outcome::Missing},
      {"a link to nowhere", [](const fs::path& p) { fs::create_symlink("ausente", p); }, Outcome::Missing},
      {"one byte over the limit", [](const fs::path& p) { writeBytes(p, std::string(kLimit + 1, 'x')); },
       Outcome::Damaged},
      {"a folder", [](const fs::path& p) { fs::create_directories(p / "adentro"); }, Outcome::Damaged},
      {"a pipe", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, Outcome::Damaged},
      {"a link that loops", [](const fs::path& p) { fs::create_symlink(p.filename(), p); }, Outcome::Damaged},
      {"a file whose reads fail", [](const fs::path& p) { fs::create_symlink("/proc/self/mem", p); },
       Outcome::Unreadable},
  };
  const rt::Storage storage(folder);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = std::string(c.name) + ".txt";
    c.plant(folder / name);
    const rt::FileRead file = storage.read(name, kLimit);
    EXPECT_EQ(file.outcome, c.outcome);
    EXPECT_EQ(file.problem.empty(), c.outcome == Outcome::Read) << file.problem;
    if (c.outcome != Outcome::Read) {
      EXPECT_TRUE(file.bytes.empty());
    }
  }
}

TEST_F(StorageTest, AFileThatCannotBeOpenedIsUnreadableNotMissing) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads a file whatever its permissions";
  writeBytes(folder / "locked.txt", "progreso");
  fs::permissions(folder / "locked.txt", fs::perms::none);
  EXPECT_EQ(rt::Storage(folder).read("locked.txt", 1024).outcome, Outcome::Unreadable);
}

// A link planted under any name the writer might use must not lead the write outside the folder.
TEST_F(StorageTest, AWriteNeverFollowsAPlantedLink) {
  const fs::path outside = folder / "afuera";
  fs::create_directories(outside);
  const fs::path victim = outside / "importante.txt";
  const fs::path inside = folder / "privada";
  fs::create_directories(inside);
  writeBytes(victim, "no tocar");
  // Both the final name and a likely temporary name lead to the victim, so writing through either
  // link would change it.
  fs::create_symlink(victim, inside / "datos.txt.tmp");
  fs::create_symlink(victim, inside / "datos.txt");
  const rt::Storage storage(inside);
  ASSERT_TRUE(storage.write("datos.txt", "nuevo"));
  EXPECT_EQ(textOf(rt::Storage(outside), "importante.txt"), "no tocar");
  // The link itself has to be replaced by a regular file.
  EXPECT_FALSE(fs::is_symlink(inside / "datos.txt"));
  EXPECT_EQ(textOf(storage, "datos.txt"), "nuevo");
}

}  // namespace
