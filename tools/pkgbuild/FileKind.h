#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace pkgbuild {

// Recognises files by their first bytes, so a misnamed file is caught at build time.
class FileKind {
 public:
  static std::vector<uint8_t> read(const std::filesystem::path& path);
  static bool isPng(const std::vector<uint8_t>& bytes);
  static bool isJpeg(const std::vector<uint8_t>& bytes);
  static bool isOgg(const std::vector<uint8_t>& bytes);
  static bool isWav(const std::vector<uint8_t>& bytes);
  static bool isFont(const std::vector<uint8_t>& bytes);
  static bool endsWith(const std::string& text, const std::string& ending);
};

}  // namespace pkgbuild
