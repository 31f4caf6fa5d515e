/*
 * Checks how UTF-8 text is shortened for display: by bytes, by characters, or by dropping the
 * middle. The inputs lie at and just past each limit, and an ellipsis is expected only where
 * something was cut.
 */
#include "base/shown_text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace korvi {
namespace {

const std::string kEllipsis = "\xE2\x80\xA6";

TEST(Utf8Head, NeverEndsInsideACharacter) {
  const std::string text = "ab\xE2\x82\xAC";  // "ab€", the euro sign three bytes
  EXPECT_EQ(utf8_head(text, 5), text);
  // Four bytes would take in two of the euro sign's three, so the head falls back to the two
  // letters before it.
  EXPECT_EQ(utf8_head(text, 4), "ab");
  EXPECT_EQ(utf8_head(text, 2), "ab");
  EXPECT_EQ(utf8_head(text, 0), "");
}

TEST(ShownValue, ALongValueIsCutAtAWholeCharacter) {
  // Cut at a whole character: "é" is two bytes.
  const std::string accents = std::string(79, 'a') + "\xC3\xA9" + "tail";
  // The 79 letters and the first byte of the accent fill 80 bytes, so the whole accent goes.
  EXPECT_EQ(shown_value(accents), std::string(79, 'a') + kEllipsis);
  EXPECT_EQ(shown_value("short"), "short");
  EXPECT_EQ(shown_value(std::string(80, 'b')), std::string(80, 'b'));
}

TEST(ShownMessage, ALongMessageKeepsItsStartAndItsEnd) {
  const std::string message = std::string(400, 's') + std::string(400, 'e');
  const std::string shown = shown_message(message);
  // Of 800 characters the middle 200 are dropped.
  EXPECT_EQ(shown, std::string(300, 's') + kEllipsis + std::string(300, 'e'));
  EXPECT_EQ(shown_message("fits"), "fits");
}

TEST(ShortPrefix, CountsCharactersNotBytes) {
  const struct {
    std::string text;
    std::size_t max_chars;
    std::string shown;
  } cases[] = {
      {"Chapter", 60, "Chapter"},
      {std::string(60, 'x'), 60, std::string(60, 'x')},
      {std::string(61, 'x'), 60, std::string(60, 'x') + kEllipsis},
      {"\xC3\xA9\xC3\xA9\xC3\xA9", 2, "\xC3\xA9\xC3\xA9" + kEllipsis},
      {"", 3, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(short_prefix(c.text, c.max_chars), c.shown) << c.text;
}

}  // namespace
}  // namespace korvi
