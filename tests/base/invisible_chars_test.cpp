/*
 * Checks that strip_invisible_chars drops zero-width and formatting characters and keeps visible
 * text and spaces.
 */
#include "base/invisible_chars.hpp"

#include <gtest/gtest.h>

namespace korvi {
namespace {

TEST(StripInvisibleChars, RemovesExactlyTheInvisibleFormattingCharacters) {
  // U+200A and U+2065 lie right beside the removed runs U+200B to U+200F and U+2060 to U+2064, so
  // they pin the edges.
  const struct {
    const char* text;
    const char* stripped;
  } cases[] = {
      {"co\u00ADop", "coop"},
      {"\uFEFFStart", "Start"},
      {"\U0001F468\u200D\U0001F469\u200D\U0001F467", "\U0001F468\U0001F469\U0001F467"},
      {"a\u180Eb\u200Bc\u200Cd\u200De\u200Ef\u200Fg", "abcdefg"},
      {"a\u2060b\u2061c\u2062d\u2063e\u2064f", "abcdef"},
      {"keep\u00A0these\u2028\u202F\u2009\u200A\u2065spaces",
       "keep\u00A0these\u2028\u202F\u2009\u200A\u2065spaces"},
      {"plain text", "plain text"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(strip_invisible_chars(c.text), c.stripped) << c.text;
  }
}

}  // namespace
}  // namespace korvi
