#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// Text is UTF-8 everywhere; editing and limits count code points, never bytes.

// Code points of `text`; a malformed byte sequence becomes U+FFFD.
std::vector<char32_t> decodeUtf8(std::string_view text);
void appendUtf8(std::string& out, char32_t codePoint);
std::size_t codePointCount(std::string_view text);
// Byte offset where the last code point of `text` starts (0 when empty).
std::size_t lastCodePointStart(std::string_view text);
// The first `count` code points of `text`.
std::string_view firstCodePoints(std::string_view text, std::size_t count);

}  // namespace rt
