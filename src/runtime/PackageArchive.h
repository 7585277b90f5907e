#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct zip;

namespace rt {

// A package file's zip archive, read from memory.
class PackageArchive {
 public:
  // Null, with `error` set, when the bytes are not a whole, consistent zip archive. The bytes
  // must outlive the archive.
  static std::unique_ptr<PackageArchive> open(const std::vector<std::uint8_t>& bytes, std::string& error);
  ~PackageArchive();
  PackageArchive(const PackageArchive&) = delete;
  PackageArchive& operator=(const PackageArchive&) = delete;

  // No entry of ours comes near this; a larger size is damage, not a file to allocate for.
  static constexpr std::uint64_t kMaxEntryBytes = 32u << 20;

  // One entry's bytes; nothing, with `error` set, when it is absent, damaged or declares more
  // than `maxBytes` (refused before anything is unpacked).
  std::optional<std::vector<std::uint8_t>> read(const std::string& name, std::string& error,
                                                std::uint64_t maxBytes = kMaxEntryBytes) const;

 private:
  explicit PackageArchive(zip* archive) : zip_(archive) {}
  zip* zip_;
};

}  // namespace rt
