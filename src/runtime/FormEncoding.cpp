/*
 * Turns form variables into a urlencoded body and back. Decoding cuts the body at each "&" and
 * each pair at its first "=", decodes both halves and stops at the first fault. UTF-8 is checked
 * only when decoding; encoding passes on whatever bytes it is given.
 */
#include "runtime/FormEncoding.h"

#include <optional>

namespace rt {

namespace {

bool isUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '*' ||
         c == '-' || c == '.' || c == '_';
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Decodes one name or value; on failure fills `error` (with the byte offset of the fault).
std::optional<std::string> decodeComponent(std::string_view text, std::size_t offset, std::string& error) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%') {
      // Both digits must lie inside this component: "%41" gives 4 * 16 + 1 = 65, "A", while "%4"
      // is refused.
      const bool complete = i + 2 < text.size();
      const int hi = complete ? hexValue(text[i + 1]) : -1;
      const int lo = complete ? hexValue(text[i + 2]) : -1;
      if (hi < 0 || lo < 0) {
        error = "bad %-escape at byte " + std::to_string(offset + i);
        return std::nullopt;
      }
      out += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else {
      out += c;
    }
  }
  // Checked on the decoded bytes, since one character may be spread over several escapes, as in
  // "%C3%A9".
  if (!FormEncoding::isValidUtf8(out)) {
    error = "text that is not UTF-8 at byte " + std::to_string(offset);
    return std::nullopt;
  }
  return out;
}

}  // namespace

std::string FormEncoding::encodeComponent(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Three output bytes per input byte is the worst case, so the string does not have to grow.
  out.reserve(text.size() * 3);
  for (const char ch : text) {
    // Unsigned, so that the shift below gives an index from 0 to 15 for bytes above 0x7F too: 0xE9
    // becomes "%E9".
    const auto c = static_cast<unsigned char>(ch);
    if (isUnreserved(c)) {
      out += ch;
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out;
}

std::string FormEncoding::encode(const FormVariables& variables) {
  std::string out;
  for (const auto& [name, value] : variables) {
    if (!out.empty()) out += '&';
    out += encodeComponent(name);
    out += '=';
    out += encodeComponent(value);
  }
  return out;
}

FormEncoding::Decoded FormEncoding::decode(std::string_view body) {
  Decoded result;
  std::size_t start = 0;
  bool anyPair = false;
  // The "<=" allows one last empty pass after a trailing "&", and one for an empty body; moving
  // start past the end stops the loop.
  while (start <= body.size()) {
    std::size_t end = body.find('&', start);
    if (end == std::string_view::npos) end = body.size();
    const std::string_view pair = body.substr(start, end - start);
    if (!pair.empty()) {
      const std::size_t eq = pair.find('=');
      if (eq == std::string_view::npos || eq == 0) {
        result.error = (eq == 0 ? "pair without a name at byte " : "pair without '=' at byte ") + std::to_string(start);
        return result;
      }
      auto name = decodeComponent(pair.substr(0, eq), start, result.error);
      if (!name) return result;
      // The offset makes errors count from the start of the body: in "a=%G1" the fault is at byte
      // 2.
      auto value = decodeComponent(pair.substr(eq + 1), start + eq + 1, result.error);
      if (!value) return result;
      // Pairs decoded before a later fault stay in the result, so callers must look at ok first.
      result.variables[*name] = std::move(*value);
      anyPair = true;
    }
    start = end + 1;
  }
  if (!anyPair) {
    result.error = "no name=value pair";
    return result;
  }
  result.ok = true;
  return result;
}

bool FormEncoding::isValidUtf8(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    std::size_t extra;
    char32_t code;
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      // 0xC0 and 0xC1 could only begin overlong forms, so they are left to the final else.
      extra = 1;
      code = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      extra = 2;
      code = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      extra = 3;
      code = c & 0x07;
    } else {
      return false;
    }
    // The last continuation byte would lie past the end: the sequence is cut short.
    if (i + extra >= bytes.size()) return false;
    for (std::size_t k = 1; k <= extra; ++k) {
      const auto cc = static_cast<unsigned char>(bytes[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      // Each continuation byte adds six bits: E2 82 AC goes from 2 to 130 to 8364, which is
      // U+20AC.
      code = (code << 6) | (cc & 0x3F);
    }
    // E0 80 80 would spell 0 in three bytes and is refused here; two-byte forms need no test
    // because the lead byte already excluded them.
    const bool overlong = (extra == 2 && code < 0x800) || (extra == 3 && code < 0x10000);
    if (overlong || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return false;
    i += extra + 1;
  }
  return true;
}

}  // namespace rt
