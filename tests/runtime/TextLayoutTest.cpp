/*
 * Tests text layout, UTF-8 helpers and character filters with small tables of inputs and expected
 * results. The layout tests pass a measuring function that gives 10 units per code point, so a
 * wrap width of 70 means seven characters, and widths can be worked out by hand. The character set
 * test decodes its sample strings with the same UTF-8 code tested above it, so a decoding fault
 * can show up there too.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/CharacterSet.h"
#include "runtime/TextLayout.h"
#include "runtime/Utf8.h"

namespace {

// Every code point is 10 units wide, so line breaks are easy to reason about.
double tenPerCharacter(std::string_view s) { return 10.0 * static_cast<double>(rt::codePointCount(s)); }

// Copies the text of the lines in order, so a mismatch prints the whole list of lines.
std::vector<std::string> linesOf(const rt::TextLayout& layout) {
  std::vector<std::string> out;
  for (const auto& line : layout.lines()) out.push_back(line.text);
  return out;
}

struct WrapCase {
  const char* text;
  double wrapWidth;
  std::vector<std::string> lines;
};

TEST(TextLayout, WrapsBetweenWordsHonoursLineBreaksAndBreaksLongWords) {
  const WrapCase cases[] = {
      {"uno dos tres", 1000, {"uno dos tres"}},
      {"uno dos tres", 70, {"uno dos", "tres"}},
      {"uno dos tres", 30, {"uno", "dos", "tre", "s"}},  // "tres" alone does not fit: broken
      {"uno dos tres", 40, {"uno", "dos", "tres"}},
      {"uno\ndos", 1000, {"uno", "dos"}},
      {"uno\r\ndos\rtres", 1000, {"uno", "dos", "tres"}},
      {"uno\n\ndos", 1000, {"uno", "", "dos"}},
      {"niñoniñoniño", 40, {"niño", "niño", "niño"}},  // code points, not bytes
      {"  sangría fría", 90, {"  sangría", "fría"}},   // indentation stays, the wrap space goes
      {"a   b", 30, {"a", "b"}},
      {"", 50, {""}},
  };
  for (const auto& c : cases) {
    // A line may fill the width exactly: at 70, "uno dos" measures 70 and stays whole, while
    // adding "tres" would make 120.
    const auto layout = rt::TextLayout::build(c.text, {true, true, c.wrapWidth}, 20, tenPerCharacter);
    EXPECT_EQ(linesOf(layout), c.lines) << '"' << c.text << "\" at " << c.wrapWidth;
  }
}

TEST(TextLayout, SizeIsTheWidestLineAndLinesTimesLineHeight) {
  const auto layout = rt::TextLayout::build("uno\ncuatro\ndos", {true, false, 0}, 25, tenPerCharacter);
  // "cuatro" has six code points, so 60 wide; three lines of 25 make 75.
  EXPECT_DOUBLE_EQ(layout.width(), 60);
  EXPECT_DOUBLE_EQ(layout.height(), 75);
  EXPECT_EQ(layout.joined(), "uno\ncuatro\ndos");
}

TEST(TextLayout, OneLineFieldShowsLineBreaksAsSpacesAndNeverWraps) {
  const auto layout = rt::TextLayout::build("uno\ndos tres", {false, true, 20}, 20, tenPerCharacter);
  EXPECT_EQ(linesOf(layout), std::vector<std::string>{"uno dos tres"});
  EXPECT_DOUBLE_EQ(layout.width(), 120);
}

TEST(Utf8, CountsAndCutsByCodePoint) {
  EXPECT_EQ(rt::codePointCount("año ñandú"), 9u);
  EXPECT_EQ(rt::lastCodePointStart("mamá"), 3u);  // "á" takes two bytes
  EXPECT_EQ(rt::firstCodePoints("¡Hola!", 2), "¡H");
  // A lead byte with nothing after it yields one replacement character instead of being dropped.
  EXPECT_EQ(rt::decodeUtf8("ñ\xC3"), (std::vector<char32_t>{U'ñ', 0xFFFD}));  // cut sequence
  std::string s;
  rt::appendUtf8(s, U'é');
  rt::appendUtf8(s, U'🍎');
  EXPECT_EQ(s, "é🍎");
}

struct AllowCase {
  const char* spec;
  const char* accepted;
  const char* refused;
};

TEST(CharacterSet, ListsRangesExclusionsAndEscapes) {
  // An empty spec accepts all its samples. A caret starts the exclusions: "A-Z^Q" is the range
  // without Q, and a leading caret excludes from everything. After C++ unescaping, "a\\-z" is the
  // three literal characters a, hyphen and z, so b is refused. A reversed range works like the
  // forward one.
  const AllowCase cases[] = {
      {"", "aZ9 ñ!", ""},
      {"a-zA-Z0-9 ñÑáéíóúÁÉÍÓÚü", "azAZ09 ñÑáéíóúÁÉÍÓÚü", "!-.,\xC3\xA0"},  // à refused
      {"0-9", "0459", "a -"},
      {"A-Z^Q", "ABPRZ", "Qa"},
      {"^0-9", "ab ñ!", "0123456789"},
      {"a\\-z", "a-z", "bcy"},
      {"\\^", "^", "a"},
      {"z-a", "amz", "A"},
  };
  for (const auto& c : cases) {
    const rt::CharacterSet set(c.spec);
    for (char32_t ch : rt::decodeUtf8(c.accepted)) EXPECT_TRUE(set.allows(ch)) << c.spec << " U+" << std::hex << static_cast<std::uint32_t>(ch);
    for (char32_t ch : rt::decodeUtf8(c.refused)) EXPECT_FALSE(set.allows(ch)) << c.spec << " U+" << std::hex << static_cast<std::uint32_t>(ch);
  }
}

}  // namespace
