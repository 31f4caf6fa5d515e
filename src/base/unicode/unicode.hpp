#pragma once
// Unicode text helpers for titles, word counts and headings: UTF-8 decoding
// and encoding, the character properties Korvi decides by (letters, digits,
// white space) and full, language-independent case mapping. The data comes
// from tables generated from the Unicode 17.0 character database, so the
// results do not depend on the system's ICU or locale.
#include <cstddef>
#include <string>
#include <string_view>

namespace korvi::unicode {

inline constexpr char32_t replacement_character = U'\uFFFD';

// Reads the code point that starts at byte `pos` of `text` into `cp` and
// moves `pos` past it. Returns false, leaving both alone, once `pos` has
// reached the end. A byte sequence that is not well-formed UTF-8 (a stray
// continuation byte, an overlong form, a surrogate, a value past U+10FFFF,
// a sequence cut short) reads as one U+FFFD per maximal ill-formed part, the
// way the Unicode standard recommends, so decoding never stalls or skips
// valid text that follows.
bool next_code_point(std::string_view text, std::size_t& pos, char32_t& cp);

// What a lead byte allows: the length of its sequence (0: the byte leads
// none) and the range of the second byte, which is what rules out overlong
// forms (E0, F0), surrogates (ED) and values past U+10FFFF (F4); every later
// byte is 80..BF. The table of well-formed UTF-8 of the Unicode standard, and
// the program's one UTF-8 check: decoding, validation and the JSON reader
// build on it.
struct Utf8Lead {
  int length;
  unsigned char second_low;
  unsigned char second_high;
};
constexpr Utf8Lead utf8_lead(unsigned char b) {
  if (b < 0x80) return {1, 0, 0};
  if (b >= 0xC2 && b <= 0xDF) return {2, 0x80, 0xBF};
  if (b == 0xE0) return {3, 0xA0, 0xBF};
  if (b == 0xED) return {3, 0x80, 0x9F};
  if (b >= 0xE1 && b <= 0xEF) return {3, 0x80, 0xBF};
  if (b == 0xF0) return {4, 0x90, 0xBF};
  if (b >= 0xF1 && b <= 0xF3) return {4, 0x80, 0xBF};
  if (b == 0xF4) return {4, 0x80, 0x8F};
  return {0, 0, 0};
}

// The byte length of the well-formed UTF-8 sequence that starts at byte `pos`
// of `text`, or 0 when the bytes there are ill-formed (or `pos` is at the
// end).
std::size_t well_formed_length(std::string_view text, std::size_t pos);

// Appends the UTF-8 form of `cp`; a surrogate or a value past U+10FFFF, which
// have none, appends U+FFFD instead.
void append_utf8(std::string& out, char32_t cp);

// The number of code points of `text`, each ill-formed part counted as the
// one U+FFFD that next_code_point reads for it.
std::size_t code_point_count(std::string_view text);

namespace detail {
bool in_alphabetic_table(char32_t cp);
bool in_numeric_table(char32_t cp);
bool in_white_space_table(char32_t cp);
}  // namespace detail

// The derived property Alphabetic: letters of every script, letter numbers
// and the combining marks that are Other_Alphabetic. Below U+0080 exactly
// A to Z and a to z.
inline bool is_alphabetic(char32_t cp) {
  if (cp < 0x80) return static_cast<char32_t>((cp | 0x20) - U'a') < 26;
  return detail::in_alphabetic_table(cp);
}

// The general categories Nd, Nl and No: decimal digits of every script,
// letter numbers (Roman numerals) and other numbers (superscripts, vulgar
// fractions). Below U+0080 exactly 0 to 9.
inline bool is_numeric(char32_t cp) {
  if (cp < 0x80) return static_cast<char32_t>(cp - U'0') < 10;
  return detail::in_numeric_table(cp);
}

// A letter or digit of any script: alphabetic or numeric.
inline bool is_alphanumeric(char32_t cp) { return is_alphabetic(cp) || is_numeric(cp); }

// The property White_Space: U+0009 to U+000D, U+0020, U+0085, U+00A0, U+1680,
// U+2000 to U+200A, U+2028, U+2029, U+202F, U+205F and U+3000. U+200B ZERO
// WIDTH SPACE and U+FEFF are not white space.
inline bool is_whitespace(char32_t cp) {
  if (cp < 0x80) return cp == U' ' || (cp >= U'\t' && cp <= U'\r');
  return detail::in_white_space_table(cp);
}

// The derived properties that decide the final form of capital sigma.
bool is_cased(char32_t cp);
bool is_case_ignorable(char32_t cp);

// The simple (one code point to one) case mappings; a code point without a
// mapping gives itself.
char32_t simple_lower(char32_t cp);
char32_t simple_upper(char32_t cp);

// Full lower-casing by the Unicode default rules, the same for every
// language: one code point may become several (U+0130 gives "i" and U+0307),
// and U+03A3 becomes the final sigma U+03C2 at the end of a word (a cased
// letter before it and none after it, case-ignorable code points skipped),
// else U+03C3. No normalization and no folding: ß stays ß. Ill-formed UTF-8
// comes out as U+FFFD.
std::string to_lower(std::string_view text);

// Full upper-casing by the Unicode default rules: ß gives "SS", ŉ gives ʼN,
// the ligature ﬁ gives "FI". Ill-formed UTF-8 comes out as U+FFFD.
std::string to_upper(std::string_view text);

// `text` without the white space (is_whitespace) at both ends. The view
// points into `text`.
std::string_view trim_whitespace(std::string_view text);

// The number of words: runs of code points that are not white space
// (is_whitespace), as the word counts of a manuscript count them.
std::size_t count_words(std::string_view text);

// The Unicode version of the compiled-in tables, "17.0.0".
std::string_view unicode_version();

}  // namespace korvi::unicode
