/*
 * Copies text into a new string without the characters XML 1.0 forbids, taking printable ASCII
 * byte by byte and decoding the rest.
 */
#include "export/text_utils.hpp"

#include "base/unicode/unicode.hpp"

namespace korvi::exporter {

std::string xml_safe_text(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  std::size_t pos = 0;
  while (pos < s.size()) {
    const auto b = static_cast<unsigned char>(s[pos]);
    if (b >= 0x20 && b < 0x80) {  // the common case, byte by byte
      out += static_cast<char>(b);
      ++pos;
      continue;
    }
    const std::size_t start = pos;
    char32_t c = 0;
    unicode::next_code_point(s, pos, c);
    if (c < 0x20 && c != 0x09 && c != 0x0A && c != 0x0D) continue;
    if (c == 0xFFFE || c == 0xFFFF) continue;
    if (c == unicode::replacement_character) {
      unicode::append_utf8(out, c);  // the original bytes may be ill-formed
      continue;
    }
    // The decoder has moved `pos` past the character, so this slice is its original bytes and
    // needs no encoding again.
    out.append(s.substr(start, pos - start));
  }
  return out;
}

}  // namespace korvi::exporter
