/*
 * Shortens long text, either by bytes with the cut moved to a UTF-8 character boundary or by
 * counted code points; the ellipsis comes on top of the limit.
 */
#include "base/shown_text.hpp"

#include "base/unicode/unicode.hpp"

namespace korvi {
namespace {

bool continuation_byte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The last at most `bytes` bytes, never starting inside a character.
std::string_view tail(std::string_view text, std::size_t bytes) {
  if (text.size() <= bytes) return text;
  // Moving forward can leave fewer bytes than asked: 3 bytes of "a€b" start inside the sign and
  // leave "b".
  std::size_t start = text.size() - bytes;
  while (start < text.size() && continuation_byte(text[start])) ++start;
  return text.substr(start);
}

constexpr std::string_view kEllipsis = "\xE2\x80\xA6";  // U+2026

}  // namespace

std::string_view utf8_head(std::string_view text, std::size_t bytes) {
  if (text.size() <= bytes) return text;
  // `text[end]` is the first byte left out, in range after the return above; a continuation byte
  // there means the cut splits a character.
  std::size_t end = bytes;
  while (end > 0 && continuation_byte(text[end])) --end;
  return text.substr(0, end);
}

std::string shown_value(std::string_view value, std::size_t limit) {
  if (value.size() <= limit) return std::string(value);
  std::string shown(utf8_head(value, limit));
  shown += kEllipsis;
  return shown;
}

std::string shown_message(std::string_view message, std::size_t limit) {
  if (message.size() <= limit) return std::string(message);
  // The end is kept too: a reader's detail puts what was wanted there
  // ("expected one of ...").
  const std::size_t keep_end = limit / 2;
  // An odd limit gives its spare byte to the start.
  std::string shown(utf8_head(message, limit - keep_end));
  shown += kEllipsis;
  shown += tail(message, keep_end);
  return shown;
}

std::string short_prefix(std::string_view text, std::size_t max_chars) {
  std::size_t pos = 0;
  for (std::size_t n = 0; n < max_chars && pos < text.size(); ++n) {
    char32_t c = 0;
    unicode::next_code_point(text, pos, c);
  }
  // Tested after the loop, so exactly `max_chars` characters come back without an ellipsis.
  if (pos >= text.size()) return std::string(text);
  std::string shown(text.substr(0, pos));
  shown += kEllipsis;
  return shown;
}

}  // namespace korvi
