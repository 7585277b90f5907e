/*
 * Loads whole files and compares their opening bytes with known signatures; names play no part
 * except in endsWith(), which looks at text alone.
 */
#include "FileKind.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace pkgbuild {

namespace {

// The length is tested before memcmp, so a short or empty file just fails to match. It is passed
// in because a signature may contain zero bytes.
bool startsWith(const std::vector<uint8_t>& bytes, const char* magic, size_t size, size_t offset = 0) {
  return bytes.size() >= offset + size && std::memcmp(bytes.data() + offset, magic, size) == 0;
}

}  // namespace

std::vector<uint8_t> FileKind::read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool FileKind::isPng(const std::vector<uint8_t>& b) { return startsWith(b, "\x89PNG\r\n\x1a\n", 8); }
bool FileKind::isJpeg(const std::vector<uint8_t>& b) { return startsWith(b, "\xff\xd8\xff", 3); }
bool FileKind::isOgg(const std::vector<uint8_t>& b) { return startsWith(b, "OggS", 4); }
// Bytes 4 to 7 hold a size that varies, so they are skipped.
bool FileKind::isWav(const std::vector<uint8_t>& b) { return startsWith(b, "RIFF", 4) && startsWith(b, "WAVE", 4, 8); }
bool FileKind::isFont(const std::vector<uint8_t>& b) {
  return startsWith(b, "\x00\x01\x00\x00", 4) || startsWith(b, "true", 4) || startsWith(b, "OTTO", 4);
}

bool FileKind::endsWith(const std::string& text, const std::string& ending) {
  return text.size() >= ending.size() && text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

}  // namespace pkgbuild
