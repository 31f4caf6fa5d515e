/*
 * Copies the text and shifts capitals in place, consulting no locale.
 */
#include "base/ascii_case.hpp"

namespace korvi {

std::string ascii_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    // For example 'Q': 81 - 65 + 97 = 113, 'q'; UTF-8 multibyte sequences fall outside the range.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

}  // namespace korvi
