#pragma once
#include <string_view>

namespace rt {

// Small text helpers the platform layer offers.
class Strings {
 public:
  // The text without spaces, tabs and line breaks at either end.
  static std::string_view trim(std::string_view text);
};

}  // namespace rt
