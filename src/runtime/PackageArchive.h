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

  // One entry's bytes; nothing, with `error` set, when it is absent, damaged or too large.
  std::optional<std::vector<std::uint8_t>> read(const std::string& name, std::string& error) const;

 private:
  explicit PackageArchive(zip* archive) : zip_(archive) {}
  zip* zip_;
};

}  // namespace rt
