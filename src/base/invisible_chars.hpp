#pragma once
// Invisible formatting characters that must not reach an exported page or a
// prompt: soft hyphen, Mongolian vowel separator, the zero-width space,
// joiners and direction marks, the word joiner, the invisible operators and
// the byte-order mark.
#include <string>
#include <string_view>

namespace korvi {

// The text without U+00AD, U+180E, U+200B..U+200F, U+2060..U+2064 and U+FEFF;
// everything else (all spaces included) stays, in order.
std::string strip_invisible_chars(std::string_view text);

}  // namespace korvi
