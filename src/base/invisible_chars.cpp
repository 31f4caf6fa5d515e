#include "base/invisible_chars.hpp"

namespace korvi {
namespace {

// Length of the invisible code point encoded at the start of `s`, or 0.
// Matching the UTF-8 bytes directly keeps the common case (no such code
// point) a plain copy.
std::size_t invisible_at(std::string_view s) {
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  if (s.size() >= 2 && at(0) == 0xC2 && at(1) == 0xAD) return 2;  // U+00AD
  if (s.size() < 3) return 0;
  if (at(0) == 0xE1 && at(1) == 0xA0 && at(2) == 0x8E) return 3;                   // U+180E
  if (at(0) == 0xE2 && at(1) == 0x80 && at(2) >= 0x8B && at(2) <= 0x8F) return 3;  // U+200B..U+200F
  if (at(0) == 0xE2 && at(1) == 0x81 && at(2) >= 0xA0 && at(2) <= 0xA4) return 3;  // U+2060..U+2064
  if (at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF) return 3;                   // U+FEFF
  return 0;
}

}  // namespace

std::string strip_invisible_chars(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    const auto byte = static_cast<unsigned char>(text[pos]);
    if (byte == 0xC2 || byte == 0xE1 || byte == 0xE2 || byte == 0xEF) {
      if (const std::size_t skip = invisible_at(text.substr(pos))) {
        pos += skip;
        continue;
      }
    }
    out += text[pos];
    ++pos;
  }
  return out;
}

}  // namespace korvi
