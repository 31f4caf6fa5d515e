// Full, language-independent case mapping: the unconditional special casings
// where a code point has one, else the simple mapping, plus the one
// context-dependent default rule, the final form of capital sigma.
#include <algorithm>

#include "base/unicode/unicode.hpp"
#include "base/unicode/unicode_tables.hpp"

namespace korvi::unicode {
namespace {

constexpr char32_t capital_sigma = 0x03A3;
constexpr char32_t small_sigma = 0x03C3;
constexpr char32_t small_final_sigma = 0x03C2;

char32_t map_simple(const tables::CaseTable& table, char32_t cp) {
  const tables::CaseRun* end = table.runs + table.count;
  const tables::CaseRun* it =
      std::lower_bound(table.runs, end, cp,
                       [](const tables::CaseRun& run, char32_t value) { return run.last < value; });
  if (it == end || it->first > cp || (cp - it->first) % it->stride != 0) return cp;
  return static_cast<char32_t>(static_cast<std::int32_t>(cp) + it->delta);
}

const tables::SpecialCase* find_special(const tables::SpecialCaseTable& table, char32_t cp) {
  const tables::SpecialCase* end = table.entries + table.count;
  const tables::SpecialCase* it = std::lower_bound(
      table.entries, end, cp,
      [](const tables::SpecialCase& entry, char32_t value) { return entry.from < value; });
  return it != end && it->from == cp ? it : nullptr;
}

void append_full(std::string& out, char32_t cp, const tables::SpecialCaseTable& special,
                 const tables::CaseTable& simple) {
  if (const tables::SpecialCase* entry = find_special(special, cp)) {
    for (char32_t target : entry->to) {
      if (target != 0) append_utf8(out, target);
    }
    return;
  }
  append_utf8(out, map_simple(simple, cp));
}

// Whether a cased letter follows, case-ignorable code points skipped: the
// half of the final-sigma condition that looks ahead.
bool cased_letter_follows(std::string_view text, std::size_t pos) {
  char32_t cp = 0;
  while (next_code_point(text, pos, cp)) {
    if (!is_case_ignorable(cp)) return is_cased(cp);
  }
  return false;
}

char ascii_lower(unsigned char b) { return static_cast<char>(b >= 'A' && b <= 'Z' ? b + 0x20 : b); }
char ascii_upper(unsigned char b) { return static_cast<char>(b >= 'a' && b <= 'z' ? b - 0x20 : b); }

}  // namespace

char32_t simple_lower(char32_t cp) {
  if (cp < 0x80) return static_cast<unsigned char>(ascii_lower(static_cast<unsigned char>(cp)));
  return map_simple(tables::simple_lowercase, cp);
}

char32_t simple_upper(char32_t cp) {
  if (cp < 0x80) return static_cast<unsigned char>(ascii_upper(static_cast<unsigned char>(cp)));
  return map_simple(tables::simple_uppercase, cp);
}

std::string to_lower(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // Only a capital sigma needs to know what stands before it; without one the
  // context is not tracked at all, which keeps plain text on the fast path.
  const bool has_sigma = text.find("\xCE\xA3") != std::string_view::npos;
  bool after_cased = false;  // the nearest code point before that is not case-ignorable is cased
  std::size_t pos = 0;
  char32_t cp = 0;
  while (pos < text.size()) {
    const auto b = static_cast<unsigned char>(text[pos]);
    if (b < 0x80 && !has_sigma) {
      out.push_back(ascii_lower(b));
      ++pos;
      continue;
    }
    next_code_point(text, pos, cp);
    if (cp == capital_sigma) {
      append_utf8(
          out, after_cased && !cased_letter_follows(text, pos) ? small_final_sigma : small_sigma);
    } else if (cp < 0x80) {
      out.push_back(ascii_lower(b));
    } else {
      append_full(out, cp, tables::special_lowercase, tables::simple_lowercase);
    }
    if (has_sigma && !is_case_ignorable(cp)) after_cased = is_cased(cp);
  }
  return out;
}

std::string to_upper(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  char32_t cp = 0;
  while (pos < text.size()) {
    const auto b = static_cast<unsigned char>(text[pos]);
    if (b < 0x80) {
      out.push_back(ascii_upper(b));
      ++pos;
      continue;
    }
    next_code_point(text, pos, cp);
    append_full(out, cp, tables::special_uppercase, tables::simple_uppercase);
  }
  return out;
}

}  // namespace korvi::unicode
