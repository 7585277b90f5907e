#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "runtime/Storage.h"

namespace {

namespace fs = std::filesystem;

class StorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "storage-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
  }
  void TearDown() override { fs::remove_all(folder); }
  fs::path folder;
};

TEST_F(StorageTest, WritesReplaceTheWholeFileAndLeaveNothingElse) {
  const rt::Storage storage(folder);
  ASSERT_TRUE(storage.write("datos.txt", "una versión larga del contenido"));
  ASSERT_TRUE(storage.write("datos.txt", "corta"));
  EXPECT_EQ(storage.read("datos.txt"), "corta");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
  EXPECT_FALSE(storage.read("otro.txt").has_value());
}

TEST_F(StorageTest, KeepingAsideNeverOverwritesAnEarlierCopy) {
  const rt::Storage storage(folder);
  for (const char* content : {"primera", "segunda", "tercera"}) {
    ASSERT_TRUE(storage.write("datos.txt", content));
    ASSERT_TRUE(storage.keepAside("datos.txt", ".damaged").has_value());
  }
  EXPECT_FALSE(storage.exists("datos.txt"));
  EXPECT_EQ(storage.read("datos.txt.damaged"), "primera");
  EXPECT_EQ(storage.read("datos.txt.damaged.1"), "segunda");
  EXPECT_EQ(storage.read("datos.txt.damaged.2"), "tercera");
  EXPECT_FALSE(storage.keepAside("ausente.txt", ".damaged").has_value());
}

TEST_F(StorageTest, WithoutAFolderNothingIsReadOrWritten) {
  // A failed lookup of the private folder must not fall back to the working folder.
  const rt::Storage none{fs::path()};
  const fs::path cwd = fs::current_path();
  fs::current_path(folder);
  EXPECT_FALSE(none.write("datos.txt", "x"));
  EXPECT_FALSE(none.exists("datos.txt"));
  EXPECT_FALSE(fs::exists(folder / "datos.txt"));
  fs::current_path(cwd);
}

}  // namespace
