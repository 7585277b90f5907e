#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>

namespace rt {

struct PixelSize {
  int width = 0;
  int height = 0;
};

// The pixel size a PNG or JPEG file declares in its header, read without decoding; nothing for
// other or truncated data. It says nothing of whether the rest of the file decodes.
std::optional<PixelSize> encodedImageSize(const std::uint8_t* data, std::size_t size);

}  // namespace rt
