#pragma once
#include <string_view>
#include <vector>

namespace rt {

// The characters an editable field accepts, written as a list of characters and ranges:
// "a-zA-Z0-9 ñÑáéíóú". "^" switches between accepting and refusing what follows
// ("A-Z^Q": capitals but Q); a list that starts with "^" accepts everything not listed.
// "\" takes the next character literally ("\-", "\^", "\\"). An empty list accepts everything.
class CharacterSet {
 public:
  CharacterSet() = default;
  explicit CharacterSet(std::string_view pattern);

  bool allows(char32_t c) const;
  bool allowsEverything() const { return rules_.empty() && startsAccepting_; }

 private:
  struct Rule {
    char32_t first;
    char32_t last;
    bool accept;
  };
  std::vector<Rule> rules_;
  bool startsAccepting_ = true;
};

}  // namespace rt
