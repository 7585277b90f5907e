#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// What reading a whole file found. Only a regular file no larger than the limit is read.
struct FileRead {
  enum class Outcome {
    Read,        // `bytes` hold the whole file
    Missing,     // nothing is there
    Damaged,     // something is there that cannot be the file: not a regular file, a link that
                 // loops, or too large
    Unreadable,  // a file is there but could not be read (permission denied, an I/O error)
  };
  Outcome outcome = Outcome::Missing;
  std::string bytes;
  std::string problem;  // why it was not read, for the log
  bool ok() const { return outcome == Outcome::Read; }
};

// Whole files in one folder. Writes replace a file atomically: a crash or power loss during a
// write leaves either the old file or the new one, never a part of it.
class Storage {
 public:
  // An empty folder refuses every read and write (rather than using the working folder).
  explicit Storage(std::filesystem::path folder);

  // The application's per-user private folder (SDL's preference path, made if missing).
  static Storage privateFolder(const std::string& organisation, const std::string& application);
  // Tests send the private folder elsewhere, for the current runtime scope; an empty path restores
  // SDL's.
  static void redirectPrivateFolder(std::filesystem::path folder);

  // Where a file installed with the application may be, in the order they are tried: next to the
  // executable, then ../share/<application>/ beside it (an installed build).
  static std::vector<std::filesystem::path> installPlaces(const std::string& application, const std::string& name);
  // The first of those places that holds something, else the last one.
  static std::filesystem::path installedFile(const std::string& application, const std::string& name);
  // The first of `places` holding a regular file of at most `maxBytes`; otherwise nothing, and
  // `problem` names every place looked in and what was found there.
  static std::optional<std::filesystem::path> firstFileIn(const std::vector<std::filesystem::path>& places,
                                                          std::uintmax_t maxBytes, std::string& problem);
  // Tests send the install folder elsewhere, for the current runtime scope; an empty path restores
  // the real one.
  static void redirectInstallFolder(std::filesystem::path folder);

  // Every byte of a regular file of at most `maxBytes`. Never throws and never blocks on a pipe.
  static FileRead readWhole(const std::filesystem::path& path, std::size_t maxBytes);
  // The same, reduced to the bytes or nothing.
  static std::optional<std::string> readFile(const std::filesystem::path& path, std::size_t maxBytes);

  const std::filesystem::path& folder() const { return folder_; }
  std::filesystem::path pathOf(const std::string& name) const;
  bool exists(const std::string& name) const;
  FileRead read(const std::string& name, std::size_t maxBytes) const;
  // Writes a temporary file in the same folder (made afresh, never through a link), flushes it
  // to the disk, renames it over `name` and flushes the folder.
  bool write(const std::string& name, std::string_view bytes) const;
  // Deletes the temporary files that writes of `name` left behind when the process was killed
  // before their rename. Returns what it deleted.
  std::vector<std::filesystem::path> removeLeftoverTemporaries(const std::string& name) const;
  // Moves `name` out of the way, to `name + suffix` (or `name + suffix + ".1"`, ".2" ... when that
  // is taken), so that nothing kept there is ever overwritten. Returns the new path.
  std::optional<std::filesystem::path> keepAside(const std::string& name, const std::string& suffix) const;

 private:
  std::filesystem::path folder_;
};

}  // namespace rt
