// UTF-8 decoding and encoding. Decoding follows the well-formed byte sequences
// of the Unicode standard (its table of well-formed UTF-8): anything else is
// replaced, one U+FFFD per maximal ill-formed part.
#include <cstdint>

#include "base/unicode/unicode.hpp"

namespace korvi::unicode {

std::size_t well_formed_length(std::string_view text, std::size_t pos) {
  if (pos >= text.size()) return 0;
  const auto lead = static_cast<std::uint8_t>(text[pos]);
  if (lead < 0x80) return 1;
  const Utf8Lead info = utf8_lead(lead);
  // The length test must come before the reads below, which index up to length - 1 bytes past pos
  // without a check of their own.
  if (info.length == 0 || text.size() - pos < static_cast<std::size_t>(info.length)) return 0;
  const auto second = static_cast<std::uint8_t>(text[pos + 1]);
  if (second < info.second_low || second > info.second_high) return 0;
  for (int k = 2; k < info.length; ++k) {
    const auto b = static_cast<std::uint8_t>(text[pos + k]);
    if (b < 0x80 || b > 0xBF) return 0;
  }
  return static_cast<std::size_t>(info.length);
}

// Each call that returns true moves pos by at least one byte, which is what lets the loops built
// on it end.
bool next_code_point(std::string_view text, std::size_t& pos, char32_t& cp) {
  if (pos >= text.size()) return false;
  const auto lead = static_cast<std::uint8_t>(text[pos]);
  if (lead < 0x80) {
    cp = lead;
    ++pos;
    return true;
  }
  const Utf8Lead info = utf8_lead(lead);
  std::size_t i = pos + 1;
  if (info.length == 0) {
    cp = replacement_character;
    pos = i;
    return true;
  }
  // The mask strips the length marker from the lead byte. For E2 82 AC the length is 3, the mask
  // 0x0F and the value 2; the two later bytes add six bits each, giving 0x82 and then 0x20AC.
  char32_t value = lead & (0xFF >> (info.length + 1));
  for (int k = 1; k < info.length; ++k, ++i) {
    const std::uint8_t low = k == 1 ? info.second_low : 0x80;
    const std::uint8_t high = k == 1 ? info.second_high : 0xBF;
    // A sequence cut off by the end of the text, such as a final E2 82, gives a single U+FFFD and
    // leaves pos at the end.
    if (i >= text.size()) {
      cp = replacement_character;
      pos = i;
      return true;
    }
    const auto b = static_cast<std::uint8_t>(text[i]);
    if (b < low || b > high) {
      // The bytes read so far form one ill-formed part; `b` starts the next.
      cp = replacement_character;
      // pos stays on the byte that did not fit, so E2 followed by "A" reads as U+FFFD and then
      // "A".
      pos = i;
      return true;
    }
    value = (value << 6) | (b & 0x3F);
  }
  cp = value;
  pos = i;
  return true;
}

void append_utf8(std::string& out, char32_t cp) {
  // U+E000 to U+10FFFF pass both inner tests unchanged; the replacement is itself encodable and
  // takes the three-byte branch below.
  if (cp >= 0xD800 && (cp <= 0xDFFF || cp > 0x10FFFF)) cp = replacement_character;
  auto byte = [&out](char32_t b) {
    out.push_back(static_cast<char>(static_cast<unsigned char>(b)));
  };
  if (cp < 0x80) {
    byte(cp);
  } else if (cp < 0x800) {
    byte(0xC0 | (cp >> 6));
    byte(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    byte(0xE0 | (cp >> 12));
    byte(0x80 | ((cp >> 6) & 0x3F));
    byte(0x80 | (cp & 0x3F));
  } else {
    byte(0xF0 | (cp >> 18));
    byte(0x80 | ((cp >> 12) & 0x3F));
    byte(0x80 | ((cp >> 6) & 0x3F));
    byte(0x80 | (cp & 0x3F));
  }
}

// Steps over ASCII bytes directly and leaves the rest to next_code_point, so the count matches
// what decoding yields: "a" followed by E2 82 AC is four bytes but counts 2.
std::size_t code_point_count(std::string_view text) {
  std::size_t count = 0;
  std::size_t pos = 0;
  char32_t cp = 0;
  while (pos < text.size()) {
    if (static_cast<unsigned char>(text[pos]) < 0x80) {
      ++pos;
    } else {
      next_code_point(text, pos, cp);
    }
    ++count;
  }
  return count;
}

}  // namespace korvi::unicode
