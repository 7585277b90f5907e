/*
 * Reads image sizes from encoded bytes and compares them with known ones. The inputs are real PNG
 * and JPEG encodings made in memory, a hand-built JPEG header with no picture data, and damaged or
 * foreign bytes that must give no size.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/ImageHeader.h"
#include "runtime/Surface.h"
#include "support/PngBytes.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes jpegBytes(SDL_Surface* surface) {
  Bytes out(64 * 1024);
  SDL_RWops* rw = SDL_RWFromMem(out.data(), static_cast<int>(out.size()));
  // The 0 keeps the stream open after saving, because its position is needed next to learn how
  // many bytes were written. A failed save gives an empty result.
  const bool saved = IMG_SaveJPG_RW(surface, rw, 0, 90) == 0;
  out.resize(saved ? static_cast<std::size_t>(SDL_RWtell(rw)) : 0);
  SDL_RWclose(rw);
  return out;
}

Bytes encoded(bool jpeg) {
  // Width and height differ, so a reader that swaps them is caught.
  auto s = rt::makeArgbSurface(37, 11);
  SDL_FillRect(s.get(), nullptr, 0xFF336699);
  return jpeg ? jpegBytes(s.get()) : testsupport::pngBytes(s.get());
}

Bytes truncated(Bytes b, std::size_t n) {
  b.resize(n);
  return b;
}

// A progressive JPEG's header with an application segment and a fill byte before its frame.
Bytes progressiveJpegHeader() {
  Bytes b{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10};
  // These zeros bring the length to 20 bytes, so the row cut at 22 keeps just two of the bytes
  // appended next and the size is not among them.
  b.resize(b.size() + 14, 0);
  b.insert(b.end(), {0xFF, 0xFF, 0xC2, 0x00, 0x11, 0x08, 0x01, 0x00, 0x02, 0x00, 0x03});
  return b;
}

struct Case {
  std::string name;
  // A function rather than ready bytes, so the encoding runs inside the test loop, where a failure
  // can be reported under the row's name.
  std::function<Bytes()> bytes;
  std::optional<rt::PixelSize> expected;
};

TEST(ImageHeader, ReadsTheSizeOfPngAndJpegWithoutDecoding) {
  // A PNG stores its width in bytes 16 to 19 and its height in the four after them. The cut at 20
  // therefore leaves a width without a height, and zeroing those four bytes gives a width of 0,
  // which is refused.
  const std::vector<Case> cases = {
      {"png", [] { return encoded(false); }, rt::PixelSize{37, 11}},
      {"jpeg", [] { return encoded(true); }, rt::PixelSize{37, 11}},
      {"progressive jpeg header", progressiveJpegHeader, rt::PixelSize{512, 256}},
      {"png cut inside its header", [] { return truncated(encoded(false), 20); }, std::nullopt},
      {"jpeg cut before its frame", [] { return truncated(progressiveJpegHeader(), 22); }, std::nullopt},
      {"png of zero width", [] { auto b = encoded(false); b[16] = b[17] = b[18] = b[19] = 0; return b; }, std::nullopt},
      {"text", [] { return Bytes{'h', 'o', 'l', 'a', ' ', 'm', 'u', 'n', 'd', 'o'}; }, std::nullopt},
      {"nothing", [] { return Bytes{}; }, std::nullopt},
  };
  for (const auto& c : cases) {
    const Bytes bytes = c.bytes();
    // Empty bytes in any other row mean that the encoder failed; without this check a row
    // expecting no size would pass for the wrong reason.
    ASSERT_FALSE(c.name != "nothing" && bytes.empty()) << c.name << ": " << IMG_GetError();
    const auto size = rt::encodedImageSize(bytes.data(), bytes.size());
    // Must stop the test on a mismatch, because the lines below read the expected size whenever
    // one was found.
    ASSERT_EQ(size.has_value(), c.expected.has_value()) << c.name;
    if (size) {
      EXPECT_EQ(size->width, c.expected->width) << c.name;
      EXPECT_EQ(size->height, c.expected->height) << c.name;
    }
  }
}

}  // namespace
