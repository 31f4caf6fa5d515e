// Character properties looked up in the generated range tables.
#include <algorithm>

#include "base/unicode/unicode.hpp"
#include "base/unicode/unicode_tables.hpp"

namespace korvi::unicode {
namespace {

// The binary search relies on the ranges being sorted and not overlapping, which puts their last
// code points in ascending order too.
bool in_table(const tables::RangeTable& table, char32_t cp) {
  const tables::CodePointRange* end = table.ranges + table.count;
  // The first range that ends at or after cp is the only one that can hold it.
  const tables::CodePointRange* it = std::lower_bound(
      table.ranges, end, cp,
      [](const tables::CodePointRange& range, char32_t value) { return range.last < value; });
  return it != end && it->first <= cp;
}

}  // namespace

namespace detail {
bool in_alphabetic_table(char32_t cp) { return in_table(tables::alphabetic, cp); }
bool in_numeric_table(char32_t cp) { return in_table(tables::numeric, cp); }
bool in_white_space_table(char32_t cp) { return in_table(tables::white_space, cp); }
}  // namespace detail

bool is_cased(char32_t cp) { return in_table(tables::cased, cp); }
bool is_case_ignorable(char32_t cp) { return in_table(tables::case_ignorable, cp); }

// A word is counted at its first code point, where white space or the start of the text gives way
// to something else, so "a  b" gives 2 and leading or trailing white space adds nothing.
std::size_t count_words(std::string_view text) {
  std::size_t words = 0;
  bool in_word = false;
  std::size_t pos = 0;
  char32_t cp = 0;
  while (next_code_point(text, pos, cp)) {
    const bool white = is_whitespace(cp);
    if (!white && !in_word) ++words;
    in_word = !white;
  }
  return words;
}

// Walks the whole text forward, noting where the first code point that is not white space starts
// and where the latest one ends: " a b " gives begin 1 and end 4, so the inner space stays.
std::string_view trim_whitespace(std::string_view text) {
  std::size_t begin = text.size();
  std::size_t end = 0;
  std::size_t pos = 0;
  char32_t cp = 0;
  while (true) {
    const std::size_t start = pos;
    if (!next_code_point(text, pos, cp)) break;
    if (!is_whitespace(cp)) {
      begin = std::min(begin, start);
      end = pos;
    }
  }
  // Holds only when nothing but white space was found, since begin and end still have their
  // starting values; empty text ends here too.
  if (begin >= end) return text.substr(0, 0);
  return text.substr(begin, end - begin);
}

std::string_view unicode_version() { return tables::unicode_version; }

}  // namespace korvi::unicode
