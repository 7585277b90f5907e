/*
 * Reads the pixel size from the leading bytes of a picture, trying the PNG layout first and
 * walking JPEG segments when that gives nothing. Both routes end in one range check, so a returned
 * size is at least 1 and at most 1048576 on each side. Length tests come before the reads they
 * cover, because the data may stop at any byte.
 */
#include "runtime/ImageHeader.h"

#include <cstring>

namespace rt {

namespace {

unsigned bigEndian16(const std::uint8_t* p) { return (p[0] << 8) | p[1]; }

std::uint32_t bigEndian32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

std::optional<PixelSize> checked(std::uint32_t width, std::uint32_t height) {
  constexpr std::uint32_t kLargest = 1u << 20;
  if (width == 0 || height == 0 || width > kLargest || height > kLargest) return std::nullopt;
  return PixelSize{static_cast<int>(width), static_cast<int>(height)};
}

// Signature, then the IHDR chunk: length, "IHDR", width, height.
std::optional<PixelSize> pngSize(const std::uint8_t* data, std::size_t size) {
  static const std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // 24 bytes cover the signature (8), chunk length (4), "IHDR" (4), width (4) and height (4);
  // testing the size first keeps both compares inside the data.
  if (size < 24 || std::memcmp(data, kSignature, sizeof kSignature) != 0 || std::memcmp(data + 12, "IHDR", 4) != 0)
    return std::nullopt;
  return checked(bigEndian32(data + 16), bigEndian32(data + 20));
}

bool isStartOfFrame(std::uint8_t marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Segments up to the first start-of-frame: length, precision, height, width.
std::optional<PixelSize> jpegSize(const std::uint8_t* data, std::size_t size) {
  if (size < 4 || data[0] != 0xFF || data[1] != 0xD8) return std::nullopt;
  std::size_t at = 2;
  while (at + 4 <= size) {
    if (data[at] != 0xFF) return std::nullopt;
    const std::uint8_t marker = data[at + 1];
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
      at += 2;
      continue;
    }
    const unsigned length = bigEndian16(data + at + 2);
    if (length < 2) return std::nullopt;
    if (isStartOfFrame(marker)) {
      if (length < 7 || at + 9 > size) return std::nullopt;
      return checked(bigEndian16(data + at + 7), bigEndian16(data + at + 5));
    }
    // The length counts its own two bytes but not the marker: at 2 with length 16, the next marker
    // is at 20. Being at least 2, it moves the walk forward.
    at += 2 + length;
  }
  return std::nullopt;
}

}  // namespace

std::optional<PixelSize> encodedImageSize(const std::uint8_t* data, std::size_t size) {
  if (!data) return std::nullopt;
  if (auto png = pngSize(data, size)) return png;
  return jpegSize(data, size);
}

}  // namespace rt
