/*
 * Checks how FormEncoding turns variables into a form body and back, with tables of input and
 * expected result. Decoding refuses a malformed body as a whole and gives a message.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/FormEncoding.h"

namespace {

using rt::FormEncoding;

TEST(FormEncoding, EscapesEverythingButTheUnreservedBytes) {
  struct Case { std::string text; std::string encoded; };
  // Escaping goes byte by byte in upper-case hex: "ñ" is the bytes C3 B1 in UTF-8, hence "%C3%B1".
  // A space becomes "+", so a real plus must be "%2B".
  const std::vector<Case> cases = {
      {"abcXYZ019*-._", "abcXYZ019*-._"},
      {"a b", "a+b"},
      {"&=+%", "%26%3D%2B%25"},
      {"ñ", "%C3%B1"},
      {"José", "Jos%C3%A9"},
      {"~/?#\n", "%7E%2F%3F%23%0A"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(FormEncoding::encodeComponent(c.text), c.encoded) << c.text;
  // Pairs come out in name order, not as listed.
  EXPECT_EQ(FormEncoding::encode({{"b", "2 3"}, {"a&", "1"}}), "a%26=1&b=2+3");
}

TEST(FormEncoding, DecodesAnswersAsServersWriteThem) {
  struct Case { std::string body; rt::FormVariables variables; };
  // Empty pieces are skipped, only the first "=" splits, and the last value of a repeated name
  // wins.
  const std::vector<Case> cases = {
      {"error=0&usuario_id=12", {{"error", "0"}, {"usuario_id", "12"}}},
      {"&error=0&usuario_id=12&", {{"error", "0"}, {"usuario_id", "12"}}},
      {"errmsg=No+hay+lugar%21&error=3", {{"errmsg", "No hay lugar!"}, {"error", "3"}}},
      {"a=", {{"a", ""}}},
      {"a=b=c", {{"a", "b=c"}}},
      {"a=1&&a=2", {{"a", "2"}}},
      {"nombre=%c3%b1and%C3%BA", {{"nombre", "ñandú"}}},
  };
  for (const auto& c : cases) {
    const auto decoded = FormEncoding::decode(c.body);
    ASSERT_TRUE(decoded.ok) << c.body << ": " << decoded.error;
    EXPECT_EQ(decoded.variables, c.variables) << c.body;
  }
}

TEST(FormEncoding, RejectsWhatIsNotFormEncoded) {
  // One bad pair spoils the body: "error=0&=1" fails despite its good start.
  for (const std::string body : {"", "&&", "hola", "<html>error</html>", "=0", "error=0&=1", "a=%4", "a=%zz",
                                 "a=100%", "a=%C3", "a=%C0%AF", "a=%ED%A0%80", "a=\xFF", "{\"error\":0}"}) {
    const auto decoded = FormEncoding::decode(body);
    EXPECT_FALSE(decoded.ok) << body;
    EXPECT_FALSE(decoded.error.empty()) << body;
  }
}

TEST(FormEncoding, AcceptsOnlyWellFormedUtf8) {
  struct Case { std::string bytes; bool valid; };
  // The refused rows include cut-off, overlong and surrogate sequences, and F4 90 80 80, which
  // would be U+110000, just past the last code point.
  const std::vector<Case> cases = {
      {"plain", true},          {"\xC3\xB1", true},          {"\xE2\x82\xAC", true},   {"\xF0\x9F\x90\xB8", true},
      {"\xC3", false},          {"\xC0\xAF", false},         {"\xE0\x80\xAF", false},  {"\xED\xA0\x80", false},
      {"\xF4\x90\x80\x80", false}, {"\x80", false},          {"\xF8\x88\x80\x80\x80", false},
  };
  for (const auto& c : cases) EXPECT_EQ(FormEncoding::isValidUtf8(c.bytes), c.valid) << testing::PrintToString(c.bytes);
}

}  // namespace
