#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pkgbuild {

struct ZipEntry {
  std::string name;
  std::vector<uint8_t> bytes;
  bool compress = false;  // PNG, JPEG and Ogg are packed already
};

// Writes a zip file; entries keep the given order and a fixed date, so equal sources give equal files.
class ZipWriter {
 public:
  static bool write(const std::string& path, const std::vector<ZipEntry>& entries, std::string& error);
};

}  // namespace pkgbuild
