// UTF-8 decoding, encoding and counting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/unicode/unicode.hpp"

namespace korvi::unicode {
namespace {

std::vector<char32_t> decode_all(std::string_view text) {
  std::vector<char32_t> out;
  std::size_t pos = 0;
  char32_t cp = 0;
  while (next_code_point(text, pos, cp)) out.push_back(cp);
  EXPECT_EQ(pos, text.size());
  return out;
}

constexpr char32_t R = replacement_character;

TEST(Utf8Decode, WellFormedAndIllFormedSequences) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<char32_t> expected;
  };
  const Case cases[] = {
      {"empty", "", {}},
      {"ascii", "aZ0", {U'a', U'Z', U'0'}},
      {"two bytes", "\xC3\xA9", {0xE9}},
      {"three bytes", "\xE2\x82\xAC", {0x20AC}},
      {"four bytes", "\xF0\x90\x90\x80", {0x10400}},
      {"largest scalar", "\xF4\x8F\xBF\xBF", {0x10FFFF}},
      {"U+FFFD itself", "\xEF\xBF\xBD", {0xFFFD}},
      {"stray continuation",
       "a\x80"
       "b",
       {U'a', R, U'b'}},
      {"overlong two-byte lead", "\xC0\x80", {R, R}},
      {"overlong three-byte form", "\xE0\x80\x80", {R, R, R}},
      {"surrogate", "\xED\xA0\x80", {R, R, R}},
      {"past U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
      {"never a lead byte", "\xF5\xFF\xFE", {R, R, R}},
      {"cut short at the end", "ab\xE2\x82", {U'a', U'b', R}},
      {"cut short before ascii",
       "\xE2\x82"
       "A",
       {R, U'A'}},
      {"four-byte form cut short", "\xF0\x9F\x98x", {R, U'x'}},
      {"new lead interrupts", "\xE2\xC3\xA9", {R, 0xE9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(decode_all(c.bytes), c.expected);
  }
}

TEST(Utf8Decode, LeavesPositionAloneAtTheEnd) {
  std::size_t pos = 3;
  char32_t cp = U'x';
  EXPECT_FALSE(next_code_point("abc", pos, cp));
  EXPECT_EQ(pos, 3u);
  EXPECT_EQ(cp, U'x');
}

TEST(Utf8Encode, WritesTheShortestFormAndReplacesNonScalars) {
  struct Case {
    char32_t cp;
    std::string expected;
  };
  const Case cases[] = {
      {0x00, std::string(1, '\0')},
      {0x7F, "\x7F"},
      {0x80, "\xC2\x80"},
      {0x7FF, "\xDF\xBF"},
      {0x800, "\xE0\xA0\x80"},
      {0xFFFF, "\xEF\xBF\xBF"},
      {0x10000, "\xF0\x90\x80\x80"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},
      {0xD800, "\xEF\xBF\xBD"},
      {0xDFFF, "\xEF\xBF\xBD"},
      {0x110000, "\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<unsigned>(c.cp));
    std::string out = "<";
    append_utf8(out, c.cp);
    EXPECT_EQ(out, "<" + c.expected);
  }
}

TEST(Utf8Encode, EveryScalarValueDecodesBackToItself) {
  for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    std::string bytes;
    append_utf8(bytes, cp);
    std::size_t pos = 0;
    char32_t back = 0;
    ASSERT_TRUE(next_code_point(bytes, pos, back));
    ASSERT_EQ(back, cp);
    ASSERT_EQ(pos, bytes.size());
  }
}

TEST(Utf8Count, CountsCodePointsNotBytes) {
  struct Case {
    std::string text;
    std::size_t expected;
  };
  const Case cases[] = {
      {"", 0},
      {"Hello world ", 12},
      {"\xE6\x9D\xB1\xE4\xBA\xAC", 2},  // 東京
      {"\xF0\x9F\x98\x80", 1},          // one emoji outside the BMP
      {"a\xFF"
       "b",
       3},              // a bad byte counts as its U+FFFD
      {"\xE2\x82", 1},  // a cut-short sequence is one U+FFFD
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(code_point_count(c.text), c.expected);
  }
}

}  // namespace
}  // namespace korvi::unicode
