#include "runtime/Strings.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace rt {

std::string_view Strings::trim(std::string_view text) {
  constexpr std::string_view kSpace = " \t\r\n";
  const auto first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

#if defined(__cpp_lib_to_chars)
std::from_chars_result Strings::toDouble(const char* begin, const char* end, double& out) {
  return std::from_chars(begin, end, out);
}

std::string Strings::shortest(double value, bool plain) {
  char text[400];
  const auto end = plain ? std::to_chars(text, text + sizeof text, value, std::chars_format::fixed).ptr
                         : std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}
#else
// strtod with from_chars' rules: no leading space or plus sign, no hexadecimal, the value left
// alone when the text is not a number or out of range.
std::from_chars_result Strings::toDouble(const char* begin, const char* end, double& out) {
  const std::string text(begin, end);
  const std::size_t digits = !text.empty() && text[0] == '-' ? 1 : 0;
  const bool refused = text.size() == digits || std::isspace(static_cast<unsigned char>(text[digits])) ||
                       text[digits] == '+' || text[digits] == '-' ||
                       (text.size() > digits + 1 && text[digits] == '0' && (text[digits + 1] | 0x20) == 'x');
  if (refused) return {begin, std::errc::invalid_argument};
  char* stop = nullptr;
  errno = 0;
  const double value = std::strtod(text.c_str(), &stop);
  const auto used = static_cast<std::size_t>(stop - text.c_str());
  if (used == 0) return {begin, std::errc::invalid_argument};
  if (errno == ERANGE) return {begin + used, std::errc::result_out_of_range};
  out = value;
  return {begin + used, std::errc()};
}

namespace {
// The fewest digits in this printf format that read back as the same value.
std::string fewestDigits(double value, const char* format, int most) {
  char text[400];
  for (int digits = 0; digits <= most; ++digits) {
    std::snprintf(text, sizeof text, format, digits, value);
    if (std::strtod(text, nullptr) == value) break;
  }
  return text;
}
}  // namespace

// As to_chars does: plain decimal, or with an exponent where that is shorter.
std::string Strings::shortest(double value, bool plain) {
  std::string decimal = fewestDigits(value, "%.*f", 340);
  if (plain) return decimal;
  std::string exponent = fewestDigits(value, "%.*e", 17);
  return exponent.size() < decimal.size() ? exponent : decimal;
}
#endif

}  // namespace rt
