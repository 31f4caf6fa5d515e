/*
 * Makes a slug in passes: the title is lower-cased, other characters become hyphens, and the text
 * is split at hyphens and rejoined, which drops leading, trailing and repeated ones.
 */
#include "project/slug.hpp"

#include "base/unicode/unicode.hpp"

namespace korvi::project {
namespace {

bool is_slug_char(char32_t cp) {
  if (cp < 0x80) {
    return (cp >= U'a' && cp <= U'z') || (cp >= U'A' && cp <= U'Z') || (cp >= U'0' && cp <= U'9');
  }
  return unicode::is_alphanumeric(cp);
}

}  // namespace

std::string slugify_chars(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    const auto byte = static_cast<unsigned char>(text[pos]);
    // In UTF-8 a byte below 0x80 is a whole character, so it is judged without decoding.
    if (byte < 0x80) {
      out += is_slug_char(byte) ? text[pos] : '-';
      ++pos;
      continue;
    }
    const std::size_t start = pos;
    char32_t cp = 0;
    // Moves pos past the sequence, so start to pos spans the original bytes to copy.
    unicode::next_code_point(text, pos, cp);
    if (is_slug_char(cp))
      out.append(text.substr(start, pos - start));
    else
      out += '-';
  }
  return out;
}

std::vector<std::string_view> collect_nonempty_pieces(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(separator, start);
    // The last piece ends at the text's end; start then becomes size + 1, which stops the loop.
    if (end == std::string_view::npos) end = text.size();
    if (end > start) pieces.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return pieces;
}

std::string file_name_slug(std::string_view title) {
  // Kept in a named local because the pieces below are views into it.
  const std::string chars = slugify_chars(unicode::to_lower(title));
  std::string slug;
  slug.reserve(chars.size());
  for (std::string_view piece : collect_nonempty_pieces(chars, '-')) {
    if (!slug.empty()) slug += '-';
    slug.append(piece);
  }
  return slug;
}

}  // namespace korvi::project
