#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

// Whole files in one folder. Writes replace a file atomically: a crash or power loss during a
// write leaves either the old file or the new one, never a part of it.
class Storage {
 public:
  // An empty folder refuses every read and write (rather than using the working folder).
  explicit Storage(std::filesystem::path folder);

  // The application's per-user private folder (SDL's preference path, made if missing).
  static Storage privateFolder(const std::string& organisation, const std::string& application);
  // Tests send the private folder elsewhere; an empty path restores SDL's.
  static void redirectPrivateFolder(std::filesystem::path folder);

  // A file installed with the application: next to the executable, else in
  // ../share/<application>/ beside it (an installed build).
  static std::filesystem::path installedFile(const std::string& application, const std::string& name);
  // Tests send the install folder elsewhere; an empty path restores the real one.
  static void redirectInstallFolder(std::filesystem::path folder);

  // Every byte of a file, or nothing when it cannot be read.
  static std::optional<std::string> readFile(const std::filesystem::path& path);

  const std::filesystem::path& folder() const { return folder_; }
  std::filesystem::path pathOf(const std::string& name) const;
  bool exists(const std::string& name) const;
  std::optional<std::string> read(const std::string& name) const;
  // Writes a temporary file in the same folder, flushes it to the disk and renames it over `name`.
  bool write(const std::string& name, std::string_view bytes) const;
  // Moves `name` out of the way, to `name + suffix` (or `name + suffix + ".1"`, ".2" ... when that
  // is taken), so that nothing kept there is ever overwritten. Returns the new path.
  std::optional<std::filesystem::path> keepAside(const std::string& name, const std::string& suffix) const;

 private:
  std::filesystem::path folder_;
};

}  // namespace rt
