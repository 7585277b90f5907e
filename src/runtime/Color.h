/*
 * A plain RGB triple, read from hex text or a packed number.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace rt {

struct Color {
  std::uint8_t r = 0, g = 0, b = 0;

  // "#RRGGBB" (or "RRGGBB"); nothing when malformed.
  static std::optional<Color> fromHex(std::string_view text) {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    if (text.size() != 6) return std::nullopt;
    std::uint32_t v = 0;
    for (char ch : text) {
      int d = ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10 : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10 : -1;
      if (d < 0) return std::nullopt;
      // Each digit moves the earlier ones up four bits: "1A" gives 1, then 16 + 10 = 26.
      v = v << 4 | static_cast<std::uint32_t>(d);
    }
    return fromRgb(v);
  }
  static constexpr Color fromRgb(std::uint32_t rgb) {
    // The casts keep the low eight bits: 0x123456 shifted by 8 is 0x1234, stored as 0x34.
    return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8), static_cast<std::uint8_t>(rgb)};
  }
  bool operator==(const Color&) const = default;
};

}  // namespace rt
