/*
 * Reads, replaces and locates whole files, and reports failure through return values. Every read
 * goes through readWhole to one of two platform versions of readRegularFile, which turns each
 * refusal into an outcome and a message for the log. A write goes through replaceAtomically: the
 * bytes go into a temporary file beside the target, which is then renamed over it. An empty
 * folder_ stands for "no folder" and makes each operation on a name refuse. The redirected private
 * and install folders live in the current RuntimeScope, not in a Storage, so they affect only
 * lookups made after they are set.
 */
#include "runtime/Storage.h"

#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

#include "runtime/RuntimeScope.h"

#if defined(_WIN32)
#include <io.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace rt {

namespace fs = std::filesystem;

namespace {

// Returned by reference, so that redirectPrivateFolder can assign through it; an empty path means
// no redirect.
fs::path& privateRedirect() { return RuntimeScope::current().privateFolder; }

fs::path& installRedirect() { return RuntimeScope::current().installFolder; }

// Going through u8string makes the path take the bytes as UTF-8. A plain std::string would be read
// in the system's code page on Windows.
fs::path utf8Path(std::string_view text) {
  return fs::path(std::u8string(text.begin(), text.end()));
}

// SDL hands out strings the caller frees.
fs::path takeSdlPath(char* path) {
  // SDL returns null when it has no path to give; the empty path carries that on to the callers.
  if (!path) return {};
  fs::path result = utf8Path(path);
  SDL_free(path);
  return result;
}

FileRead refused(FileRead::Outcome outcome, std::string problem) {
  FileRead result;
  result.outcome = outcome;
  result.problem = std::move(problem);
  return result;
}

// A write's temporary file is the target's name, this infix and a unique tail of this length.
constexpr std::string_view kTemporaryInfix = ".tmp-";
// mkostemp requires a name that ends in these six letters and overwrites them with its unique
// tail. removeLeftoverTemporaries relies on the length staying the same.
constexpr std::string_view kTemporaryTail = "XXXXXX";

std::string tooLarge(std::uintmax_t maxBytes) { return "larger than " + std::to_string(maxBytes) + " bytes"; }

#if !defined(_WIN32)
// Makes a rename inside `folder` survive a power loss; a folder that cannot be opened is left be.
void flushFolder(const fs::path& folder) {
  // A folder is opened read-only just to get a descriptor for fsync, which commits the directory
  // entry that the rename changed.
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// Owns one descriptor and closes it on every return path. It cannot be copied, since two owners
// would close the same number twice.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  // Closes early so that the caller can see an error that close reports. fd_ is cleared first, so
  // the destructor does not close the number again after the system may have given it to another
  // file.
  bool closeNow() {
    const int fd = fd_;
    fd_ = -1;
    return close(fd) == 0;
  }

 private:
  int fd_;
};

// Opens first and then examines the open descriptor, so the type and size checks concern the very
// file that is read, even if the path is replaced meanwhile.
FileRead readRegularFile(const fs::path& path, std::size_t maxBytes) {
  // Non-blocking, so that a pipe planted in the file's place cannot hold up the open.
  FileDescriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (file.get() < 0) {
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR) return refused(FileRead::Outcome::Missing, "no such file");
    // A link that loops can never become readable: it holds nothing, so it is no file of ours.
    if (error == ELOOP) return refused(FileRead::Outcome::Damaged, "a link that loops");
    // Permission errors and the like land here: a file may well exist, so the outcome must not be
    // Missing.
    return refused(FileRead::Outcome::Unreadable, std::strerror(error));
  }
  struct stat info {};
  if (fstat(file.get(), &info) != 0) return refused(FileRead::Outcome::Unreadable, std::strerror(errno));
  if (!S_ISREG(info.st_mode)) return refused(FileRead::Outcome::Damaged, "not a regular file");
  // A file of exactly maxBytes passes. The size is also checked before the reserve, so a huge file
  // costs no memory.
  if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
    return refused(FileRead::Outcome::Damaged, tooLarge(maxBytes));
  }
  FileRead result;
  result.outcome = FileRead::Outcome::Read;
  result.bytes.reserve(static_cast<std::size_t>(info.st_size));
  char chunk[1 << 16];
  for (;;) {
    const ssize_t n = ::read(file.get(), chunk, sizeof chunk);
    // A signal can interrupt the read before any byte arrives; that is no failure, so it is tried
    // again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return refused(FileRead::Outcome::Unreadable, std::strerror(errno));
    if (n == 0) return result;
    // A file that grows while it is read is held to the same limit.
    if (result.bytes.size() + static_cast<std::size_t>(n) > maxBytes) {
      return refused(FileRead::Outcome::Damaged, tooLarge(maxBytes));
    }
    result.bytes.append(chunk, static_cast<std::size_t>(n));
  }
}

// One write may take only part of the bytes, so the view shrinks by what was taken: of 100 bytes
// with 60 taken, the next round offers the last 40. Empty input succeeds at once and leaves an
// empty file.
bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    // A result of 0 counts as failure, or the loop could spin without progress.
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// The temporary file is made afresh under a unique name, exclusively and never through a link
// someone planted, so that writing it can touch nothing outside the folder.
bool replaceAtomically(const fs::path& folder, const fs::path& target, std::string_view bytes) {
  // The temporary file sits beside the target because a rename is atomic only within one file
  // system.
  std::string temporary = target.string().append(kTemporaryInfix).append(kTemporaryTail);
  // mkostemp writes the final name back into `temporary`, which the rename and unlink below need.
  // It creates the file readable and writable by its owner alone, and the target has those
  // permissions after the rename.
  FileDescriptor file(mkostemp(temporary.data(), O_CLOEXEC));
  if (file.get() < 0) return false;
  // The data must reach the disk before the rename; otherwise a power loss could leave the new
  // name on a file whose contents were never stored.
  const bool written = writeAll(file.get(), bytes) && fsync(file.get()) == 0;
  const bool closed = file.closeNow();
  // Until the rename succeeds the old target is untouched, so a failure only has to delete the
  // temporary file.
  if (!written || !closed || std::rename(temporary.c_str(), target.c_str()) != 0) {
    unlink(temporary.c_str());
    return false;
  }
  flushFolder(folder);
  return true;
}
#else
void flushFolder(const fs::path&) {}

FileRead readRegularFile(const fs::path& path, std::size_t maxBytes) {
  std::error_code ec;
  const auto status = fs::status(path, ec);
  // Tested before `ec`, because a missing file may set the error code as well and would then pass
  // for Unreadable.
  if (status.type() == fs::file_type::not_found) return refused(FileRead::Outcome::Missing, "no such file");
  if (ec) return refused(FileRead::Outcome::Unreadable, ec.message());
  if (status.type() != fs::file_type::regular) return refused(FileRead::Outcome::Damaged, "not a regular file");
  const auto size = fs::file_size(path, ec);
  if (ec) return refused(FileRead::Outcome::Unreadable, ec.message());
  if (size > maxBytes) return refused(FileRead::Outcome::Damaged, tooLarge(maxBytes));
  std::ifstream in(path, std::ios::binary);
  if (!in) return refused(FileRead::Outcome::Unreadable, "cannot be opened");
  FileRead result;
  result.outcome = FileRead::Outcome::Read;
  result.bytes.resize(static_cast<std::size_t>(size));
  in.read(result.bytes.data(), static_cast<std::streamsize>(size));
  // Fewer bytes than the size promised means a partial file, which is refused rather than
  // returned.
  if (in.gcount() != static_cast<std::streamsize>(size)) return refused(FileRead::Outcome::Unreadable, "read failed");
  return result;
}

bool replaceAtomically(const fs::path&, const fs::path& target, std::string_view bytes) {
  const fs::path temporary = target.string().append(kTemporaryInfix).append(kTemporaryTail);
  std::error_code ec;
  {
    // The inner scope closes the stream before the rename, since Windows does not normally rename
    // a file that is still open.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Buffered bytes may fail only when they are flushed, so the stream is tested after this.
    out.flush();
    if (!out) {
      fs::remove(temporary, ec);
      return false;
    }
  }
  fs::rename(temporary, target, ec);
  if (ec) fs::remove(temporary, ec);
  return !ec;
}
#endif

}  // namespace

Storage::Storage(fs::path folder) : folder_(std::move(folder)) {}

Storage Storage::privateFolder(const std::string& organisation, const std::string& application) {
  if (!privateRedirect().empty()) return Storage(privateRedirect());
  // When SDL gives no folder the Storage gets an empty path and refuses its operations.
  return Storage(takeSdlPath(SDL_GetPrefPath(organisation.c_str(), application.c_str())));
}

void Storage::redirectPrivateFolder(fs::path folder) { privateRedirect() = std::move(folder); }

std::vector<fs::path> Storage::installPlaces(const std::string& application, const std::string& name) {
  // A redirect replaces the whole list, so the real install folder is not searched as well.
  if (!installRedirect().empty()) return {installRedirect() / utf8Path(name)};
  const fs::path base = takeSdlPath(SDL_GetBasePath());
  if (base.empty()) return {};
  return {base / utf8Path(name), base / ".." / "share" / utf8Path(application) / utf8Path(name)};
}

fs::path Storage::installedFile(const std::string& application, const std::string& name) {
  const auto places = installPlaces(application, name);
  for (const auto& place : places) {
    std::error_code ec;
    if (fs::exists(place, ec)) return place;
  }
  // With nothing found the caller still gets a path, one where no file was seen; it is empty only
  // when the install folder is unknown.
  return places.empty() ? fs::path() : places.back();
}

std::optional<fs::path> Storage::firstFileIn(const std::vector<fs::path>& places, std::uintmax_t maxBytes,
                                             std::string& problem) {
  // The message grows with each refused place, for example: looked in 'a/x' (no such file), 'b/x'
  // (larger than 10 bytes). It is cleared once a place fits.
  problem = "looked in";
  const char* separator = " '";
  for (const auto& place : places) {
    std::error_code ec;
    const auto status = fs::status(place, ec);
    std::string found;
    // A missing file may set `ec` too, so this case comes first to give the plain message.
    if (status.type() == fs::file_type::not_found) {
      found = "no such file";
    } else if (ec) {
      found = ec.message();
    } else if (status.type() != fs::file_type::regular) {
      found = "not a regular file";
    } else if (const auto size = fs::file_size(place, ec); ec || size > maxBytes) {
      found = ec ? ec.message() : tooLarge(maxBytes);
    } else {
      problem.clear();
      return place;
    }
    problem += separator + place.string() + "' (" + found + ")";
    separator = ", '";
  }
  if (places.empty()) problem += " no place: the install folder is unknown";
  return std::nullopt;
}

void Storage::redirectInstallFolder(fs::path folder) { installRedirect() = std::move(folder); }

FileRead Storage::readWhole(const fs::path& path, std::size_t maxBytes) {
  // pathOf gives an empty path when there is no folder, so read ends here as Missing.
  if (path.empty()) return refused(FileRead::Outcome::Missing, "no folder");
  return readRegularFile(path, maxBytes);
}

std::optional<std::string> Storage::readFile(const fs::path& path, std::size_t maxBytes) {
  FileRead result = readWhole(path, maxBytes);
  if (!result.ok()) return std::nullopt;
  return std::move(result.bytes);
}

fs::path Storage::pathOf(const std::string& name) const {
  // Without this test the name alone would be a path relative to the working folder.
  if (folder_.empty()) return {};
  return folder_ / utf8Path(name);
}

bool Storage::exists(const std::string& name) const {
  if (folder_.empty()) return false;
  std::error_code ec;
  // A folder of that name counts too, so true does not promise that read will succeed. An error
  // counts as absent.
  return fs::exists(pathOf(name), ec);
}

FileRead Storage::read(const std::string& name, std::size_t maxBytes) const { return readWhole(pathOf(name), maxBytes); }

bool Storage::write(const std::string& name, std::string_view bytes) const {
  if (folder_.empty()) return false;
  return replaceAtomically(folder_, pathOf(name), bytes);
}

std::vector<fs::path> Storage::removeLeftoverTemporaries(const std::string& name) const {
  std::vector<fs::path> removed;
  if (folder_.empty()) return removed;
  // For "save.dat" the prefix is "save.dat.tmp-", 13 characters, so only entries of exactly 19
  // characters that start with it qualify.
  const std::string prefix = std::string(name).append(kTemporaryInfix);
  std::error_code ec;
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    if (entry.size() != prefix.size() + kTemporaryTail.size() || entry.rfind(prefix, 0) != 0) continue;
    // The link itself is examined, not its target, and remove likewise deletes only the link.
    const auto type = it->symlink_status(ec).type();
    // An error on one entry does not end the scan: the increment resets `ec` before the loop tests
    // it.
    if (ec || (type != fs::file_type::regular && type != fs::file_type::symlink)) continue;
    if (fs::remove(it->path(), ec)) removed.push_back(it->path());
  }
  return removed;
}

std::optional<fs::path> Storage::keepAside(const std::string& name, const std::string& suffix) const {
  if (folder_.empty()) return std::nullopt;
  constexpr int kMaxCopies = 1000;
  std::error_code ec;
  // With suffix ".bad" the names tried for "save.dat" are "save.dat.bad", "save.dat.bad.1" and so
  // on up to "save.dat.bad.999"; after that it gives up.
  for (int n = 0; n < kMaxCopies; ++n) {
    const fs::path aside = pathOf(name + suffix + (n == 0 ? "" : "." + std::to_string(n)));
    // A rename can silently replace an existing file, so a taken name is skipped, and so is one
    // that cannot be checked.
    if (fs::exists(aside, ec) || ec) continue;
    fs::rename(pathOf(name), aside, ec);
    if (ec) return std::nullopt;
    flushFolder(folder_);
    return aside;
  }
  return std::nullopt;
}

}  // namespace rt
