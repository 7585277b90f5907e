/*
 * Runs trim over a table: inner spaces stay, all-blank input becomes empty, and accented letters
 * at either end survive whole.
 */
#include <gtest/gtest.h>

#include <vector>

#include "runtime/Strings.h"

TEST(Strings, TrimRemovesSpacesTabsAndLineBreaksAtTheEndsOnly) {
  struct Case { const char* in; const char* out; };
  for (const Case& c : std::vector<Case>{{"", ""}, {" \t\r\n", ""}, {"  error=0\r\n", "error=0"},
                                         {"a b", "a b"}, {"\tñandú ", "ñandú"}, {"x", "x"}})
    EXPECT_EQ(rt::Strings::trim(c.in), c.out) << "[" << c.in << "]";
}
