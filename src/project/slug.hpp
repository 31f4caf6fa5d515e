#pragma once
// File and folder names made from titles the author types. Pure functions of
// their input; text is handled by Unicode code point.
#include <string>
#include <string_view>
#include <vector>

namespace korvi::project {

// The title lower-cased (full Unicode mapping, final sigma included), every
// code point that is no letter or digit turned into "-", and the runs between
// the hyphens joined by single "-". "Chapter 1: The Storm" -> "chapter-1-the-storm".
// May be empty ("!!!" -> "").
std::string file_name_slug(std::string_view title);

// Copies letters and digits (below U+0080 only A-Z, a-z, 0-9; from U+0080 the
// Alphabetic property or a numeric general category) and replaces every other
// code point by one "-". Letters keep their case.
std::string slugify_chars(std::string_view text);

// The pieces of `text` between occurrences of `separator`, empty ones left out.
std::vector<std::string_view> collect_nonempty_pieces(std::string_view text, char separator);

}  // namespace korvi::project
