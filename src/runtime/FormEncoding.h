#pragma once
#include <map>
#include <string>
#include <string_view>

namespace rt {

// A set of form variables: names and values are UTF-8 text; their order carries no meaning.
using FormVariables = std::map<std::string, std::string>;

// application/x-www-form-urlencoded, in UTF-8.
class FormEncoding {
 public:
  struct Decoded {
    bool ok = false;
    FormVariables variables;
    std::string error;  // what is wrong with the input, when not ok
  };

  // name=value pairs joined by "&"; a space becomes "+", every byte outside A-Z a-z 0-9 * - . _
  // becomes %XX.
  static std::string encode(const FormVariables& variables);
  static std::string encodeComponent(std::string_view text);

  // Strict: every pair needs a non-empty name and an "=", every "%" two hex digits, and every
  // name and value must be valid UTF-8 once decoded. Empty pairs (a leading, trailing or doubled
  // "&") are skipped, but at least one pair must be there. A repeated name keeps its last value.
  static Decoded decode(std::string_view body);

  // Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
  static bool isValidUtf8(std::string_view bytes);
};

}  // namespace rt
