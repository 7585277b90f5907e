/*
 * Converts between UTF-8 and code points, and counts and cuts text by code point. One decoder does
 * the walking for all of these, so they agree on the boundaries even in malformed text, where each
 * failed decode counts as one replacement character.
 */
#include "runtime/Utf8.h"

namespace rt {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Decodes the code point starting at `pos` and moves `pos` past it.
char32_t decodeAt(std::string_view text, std::size_t& pos) {
  // Needs `pos` inside the text. At least one byte is consumed, so the callers' loops end.
  const auto lead = static_cast<unsigned char>(text[pos++]);
  if (lead < 0x80) return lead;
  int extra = 0;
  char32_t cp = 0;
  // Smallest value that needs this many bytes; C0 80 would decode to 0, below 0x80, and is
  // rejected as overlong.
  char32_t minimum = 0;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1, cp = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, cp = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, cp = lead & 0x07, minimum = 0x10000;
  } else {
    return kReplacement;
  }
  for (int i = 0; i < extra; ++i) {
    // The unexpected byte is left unread and starts the next decode: E2 41 gives a replacement and
    // then "A".
    if (pos >= text.size() || !isContinuation(static_cast<unsigned char>(text[pos]))) return kReplacement;
    // Six bits per byte: C3 B1 gives 3, then 3 * 64 + 0x31 = 0xF1, "ñ".
    cp = (cp << 6) | (static_cast<unsigned char>(text[pos++]) & 0x3F);
  }
  const bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
  if (cp < minimum || cp > 0x10FFFF || surrogate) return kReplacement;
  return cp;
}

}  // namespace

std::vector<char32_t> decodeUtf8(std::string_view text) {
  std::vector<char32_t> out;
  // No code point takes less than one byte, so this is enough room.
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) out.push_back(decodeAt(text, pos));
  return out;
}

void appendUtf8(std::string& out, char32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::size_t codePointCount(std::string_view text) {
  std::size_t count = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    decodeAt(text, pos);
    ++count;
  }
  return count;
}

std::size_t lastCodePointStart(std::string_view text) {
  std::size_t start = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    // Walks from the front, so a malformed tail is split just as decoding splits it; empty text
    // gives 0.
    start = pos;
    decodeAt(text, pos);
  }
  return start;
}

std::string_view firstCodePoints(std::string_view text, std::size_t count) {
  std::size_t pos = 0;
  for (std::size_t i = 0; i < count && pos < text.size(); ++i) decodeAt(text, pos);
  // A view into the caller's text, or all of it when `count` exceeds its length.
  return text.substr(0, pos);
}

}  // namespace rt
