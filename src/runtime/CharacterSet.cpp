/*
 * Turns a pattern into ordered rules, then answers for one character by running through them.
 * Escapes are resolved first, so the rule builder can tell an operator from the same character
 * taken literally. Rules are never merged or sorted: their order carries the meaning.
 */
#include "runtime/CharacterSet.h"

#include "runtime/Utf8.h"

namespace rt {

namespace {

struct Token {
  char32_t c;
  bool literal;  // escaped: never a range dash or a switch
};

std::vector<Token> tokenize(std::string_view pattern) {
  const std::vector<char32_t> cps = decodeUtf8(pattern);
  std::vector<Token> tokens;
  for (std::size_t i = 0; i < cps.size(); ++i) {
    // A backslash that ends the pattern has nothing to escape and stands for itself.
    if (cps[i] == U'\\' && i + 1 < cps.size()) {
      tokens.push_back({cps[++i], true});
    } else {
      tokens.push_back({cps[i], false});
    }
  }
  return tokens;
}

bool isOperator(const Token& t, char32_t op) { return !t.literal && t.c == op; }

}  // namespace

CharacterSet::CharacterSet(std::string_view pattern) {
  const std::vector<Token> tokens = tokenize(pattern);
  if (tokens.empty()) return;
  startsAccepting_ = false;
  bool accept = true;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (isOperator(tokens[i], U'^')) {
      if (i == 0) startsAccepting_ = true;
      accept = !accept;
      continue;
    }
    // A dash needs a token on both sides: "a-" gives two single characters.
    const bool range = i + 2 < tokens.size() && isOperator(tokens[i + 1], U'-');
    if (range) {
      const char32_t a = tokens[i].c, b = tokens[i + 2].c;
      rules_.push_back({a < b ? a : b, a < b ? b : a, accept});
      i += 2;
    } else {
      rules_.push_back({tokens[i].c, tokens[i].c, accept});
    }
  }
}

bool CharacterSet::allows(char32_t c) const {
  bool allowed = startsAccepting_;
  for (const Rule& r : rules_) {
    // The last matching rule wins: in "A-Z^Q", Q is accepted by the first and refused by the
    // second.
    if (c >= r.first && c <= r.last) allowed = r.accept;
  }
  return allowed;
}

}  // namespace rt
