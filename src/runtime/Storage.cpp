#include "runtime/Storage.h"

#include <SDL.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>

#if defined(_WIN32)
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace rt {

namespace fs = std::filesystem;

namespace {

fs::path& privateRedirect() {
  static fs::path p;
  return p;
}

fs::path& installRedirect() {
  static fs::path p;
  return p;
}

fs::path utf8Path(std::string_view text) {
  return fs::path(std::u8string(text.begin(), text.end()));
}

// SDL hands out strings the caller frees.
fs::path takeSdlPath(char* path) {
  if (!path) return {};
  fs::path result = utf8Path(path);
  SDL_free(path);
  return result;
}

bool flushToDisk(std::FILE* file) {
  if (std::fflush(file) != 0) return false;
#if defined(_WIN32)
  return _commit(_fileno(file)) == 0;
#else
  return fsync(fileno(file)) == 0;
#endif
}

// Makes a rename inside `folder` survive a power loss; a folder that cannot be opened is left be.
void flushFolder(const fs::path& folder) {
#if !defined(_WIN32)
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
#else
  (void)folder;
#endif
}

bool writeWhole(const fs::path& path, std::string_view bytes) {
  std::FILE* file = std::fopen(path.string().c_str(), "wb");
  if (!file) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  const bool flushed = written && flushToDisk(file);
  const bool closed = std::fclose(file) == 0;
  return written && flushed && closed;
}

}  // namespace

Storage::Storage(fs::path folder) : folder_(std::move(folder)) {}

Storage Storage::privateFolder(const std::string& organisation, const std::string& application) {
  if (!privateRedirect().empty()) return Storage(privateRedirect());
  return Storage(takeSdlPath(SDL_GetPrefPath(organisation.c_str(), application.c_str())));
}

void Storage::redirectPrivateFolder(fs::path folder) { privateRedirect() = std::move(folder); }

fs::path Storage::installedFile(const std::string& application, const std::string& name) {
  if (!installRedirect().empty()) return installRedirect() / utf8Path(name);
  const fs::path base = takeSdlPath(SDL_GetBasePath());
  if (base.empty()) return {};
  const fs::path beside = base / utf8Path(name);
  std::error_code ec;
  if (fs::exists(beside, ec)) return beside;
  return base / ".." / "share" / utf8Path(application) / utf8Path(name);
}

void Storage::redirectInstallFolder(fs::path folder) { installRedirect() = std::move(folder); }

std::optional<std::string> Storage::readFile(const fs::path& path) {
  if (path.empty()) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return std::nullopt;
  return bytes;
}

fs::path Storage::pathOf(const std::string& name) const {
  if (folder_.empty()) return {};
  return folder_ / utf8Path(name);
}

bool Storage::exists(const std::string& name) const {
  if (folder_.empty()) return false;
  std::error_code ec;
  return fs::exists(pathOf(name), ec);
}

std::optional<std::string> Storage::read(const std::string& name) const { return readFile(pathOf(name)); }

bool Storage::write(const std::string& name, std::string_view bytes) const {
  if (folder_.empty()) return false;
  const fs::path target = pathOf(name);
  const fs::path temporary = pathOf(name + ".tmp");
  std::error_code ec;
  if (!writeWhole(temporary, bytes)) {
    fs::remove(temporary, ec);
    return false;
  }
  fs::rename(temporary, target, ec);
  if (ec) {
    fs::remove(temporary, ec);
    return false;
  }
  flushFolder(folder_);
  return true;
}

std::optional<fs::path> Storage::keepAside(const std::string& name, const std::string& suffix) const {
  if (folder_.empty()) return std::nullopt;
  constexpr int kMaxCopies = 1000;
  std::error_code ec;
  for (int n = 0; n < kMaxCopies; ++n) {
    const fs::path aside = pathOf(name + suffix + (n == 0 ? "" : "." + std::to_string(n)));
    if (fs::exists(aside, ec) || ec) continue;
    fs::rename(pathOf(name), aside, ec);
    if (ec) return std::nullopt;
    flushFolder(folder_);
    return aside;
  }
  return std::nullopt;
}

}  // namespace rt
