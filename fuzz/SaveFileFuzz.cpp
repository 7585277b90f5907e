// The progress store reading a save file: whatever the file holds, loading ends in the loaded
// event, the file written back is one the store reads to the same state, and nothing crashes.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzTarget.h"
#include "data/AppData.h"
#include "events/AppDataEvent.h"
#include "runtime/Debug.h"
#include "runtime/Storage.h"
#include "shell/Main.h"

namespace {

namespace fs = std::filesystem;

// A private folder in memory where the system offers one, so the many writes stay cheap;
// removed at exit.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / "save-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    path_ = pattern;
    rt::Storage::redirectPrivateFolder(path_);
    rt::Storage::redirectInstallFolder(path_);
    rt::setDebugSink([](const std::string&) {});
  }
  ~TemporaryFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

const fs::path& folder() {
  static const TemporaryFolder temporary;
  return temporary.path();
}

std::string savedText() {
  std::ifstream in(folder() / AppData::fileName, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int load() {
  int loaded = 0;
  {
    const rt::Connection heard = AppData::getInstance().connect(AppDataEvent::ON_INITIAL_DATA_LOADED,
                                                                [&loaded](rt::Event&) { ++loaded; });
    AppData::loadInitialData();
  }
  AppData::setCurrentDataUsuario(nullptr);
  Main::clearLoggedLines();
  return loaded;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder())) fs::remove_all(entry.path(), ec);
  std::ofstream(folder() / AppData::fileName, std::ios::binary).write(reinterpret_cast<const char*>(data),
                                                                       static_cast<std::streamsize>(size));
  FUZZ_CHECK(load() == 1);
  const std::string first = savedText();
  FUZZ_CHECK(!first.empty());
  FUZZ_CHECK(load() == 1);
  FUZZ_CHECK(savedText() == first);
  return 0;
}
