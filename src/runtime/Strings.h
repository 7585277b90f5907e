#pragma once
#include <charconv>
#include <string>
#include <string_view>

namespace rt {

// Small text helpers the platform layer offers.
class Strings {
 public:
  // The text without spaces, tabs and line breaks at either end.
  static std::string_view trim(std::string_view text);
  // std::from_chars for a double, also where the standard library lacks it (the browser build's).
  static std::from_chars_result toDouble(const char* begin, const char* end, double& out);
  // The shortest decimal text that reads back as `value`, as std::to_chars writes it (in plain
  // decimal, never with an exponent, when `plain`).
  static std::string shortest(double value, bool plain = false);
};

}  // namespace rt
