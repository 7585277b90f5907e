/*
 * The trimmed result is a view into the caller's text, which must therefore outlive it.
 */
#include "runtime/Strings.h"

namespace rt {

std::string_view Strings::trim(std::string_view text) {
  constexpr std::string_view kSpace = " \t\r\n";
  const auto first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

}  // namespace rt
