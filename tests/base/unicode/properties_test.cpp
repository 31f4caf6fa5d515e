// Character properties: letters, digits and white space of every script,
// including scripts and letters added in Unicode 16.0 and 17.0.
#include <gtest/gtest.h>

#include "base/unicode/unicode.hpp"

namespace korvi::unicode {
namespace {

struct PropertyCase {
  char32_t cp;
  const char* what;
  bool alphabetic;
  bool numeric;
};

TEST(Properties, LettersAndDigitsOfEveryScript) {
  const PropertyCase cases[] = {
      {U'a', "LATIN SMALL LETTER A", true, false},
      {U'Z', "LATIN CAPITAL LETTER Z", true, false},
      {U'0', "DIGIT ZERO", false, true},
      {U'9', "DIGIT NINE", false, true},
      {U'_', "LOW LINE", false, false},
      {U'-', "HYPHEN-MINUS", false, false},
      {U'@', "COMMERCIAL AT (just below A)", false, false},
      {U'[', "LEFT SQUARE BRACKET (just above Z)", false, false},
      {U'`', "GRAVE ACCENT (just below a)", false, false},
      {U'{', "LEFT CURLY BRACKET (just above z)", false, false},
      {U'/', "SOLIDUS (just below 0)", false, false},
      {U':', "COLON (just above 9)", false, false},
      {0x00AA, "FEMININE ORDINAL INDICATOR", true, false},
      {0x00B2, "SUPERSCRIPT TWO", false, true},
      {0x00BD, "VULGAR FRACTION ONE HALF", false, true},
      {0x00D7, "MULTIPLICATION SIGN", false, false},
      {0x00DF, "LATIN SMALL LETTER SHARP S", true, false},
      {0x00E9, "LATIN SMALL LETTER E WITH ACUTE", true, false},
      {0x0301, "COMBINING ACUTE ACCENT", false, false},
      {0x0307, "COMBINING DOT ABOVE", false, false},
      {0x0345, "COMBINING GREEK YPOGEGRAMMENI (Other_Alphabetic)", true, false},
      {0x0363, "COMBINING LATIN SMALL LETTER A (Other_Alphabetic)", true, false},
      {0x036F, "COMBINING LATIN SMALL LETTER X (Other_Alphabetic)", true, false},
      {0x0378, "unassigned", false, false},
      {0x03C2, "GREEK SMALL LETTER FINAL SIGMA", true, false},
      {0x05D0, "HEBREW LETTER ALEF", true, false},
      {0x0660, "ARABIC-INDIC DIGIT ZERO", false, true},
      {0x0669, "ARABIC-INDIC DIGIT NINE", false, true},
      {0x06F5, "EXTENDED ARABIC-INDIC DIGIT FIVE", false, true},
      {0x0966, "DEVANAGARI DIGIT ZERO", false, true},
      {0x0BF2, "TAMIL NUMBER ONE THOUSAND", false, true},
      {0x2044, "FRACTION SLASH", false, false},
      {0x2160, "ROMAN NUMERAL ONE (a letter number)", true, true},
      {0x216B, "ROMAN NUMERAL TWELVE", true, true},
      {0x4E00, "CJK UNIFIED IDEOGRAPH-4E00 (one, but a letter)", true, false},
      {0x6771, "CJK UNIFIED IDEOGRAPH-6771", true, false},
      {0xFF10, "FULLWIDTH DIGIT ZERO", false, true},
      {0xFFFD, "REPLACEMENT CHARACTER", false, false},
      {0x1F600, "GRINNING FACE", false, false},
      {0x10FFFF, "last code point", false, false},
      // Added in Unicode 16.0.
      {0x105C0, "TODHRI LETTER A", true, false},
      {0x10D40, "GARAY DIGIT ZERO", false, true},
      {0x10D50, "GARAY CAPITAL LETTER A", true, false},
      {0x10D6E, "GARAY HYPHEN", false, false},
      {0x11380, "TULU-TIGALARI LETTER A", true, false},
      {0x11BF0, "SUNUWAR DIGIT ZERO", false, true},
      {0x16100, "GURUNG KHEMA LETTER A", true, false},
      {0x16D70, "KIRAT RAI DIGIT ZERO", false, true},
      {0x1E5D0, "OL ONAL LETTER O", true, false},
      {0x1E5F1, "OL ONAL DIGIT ZERO", false, true},
      {0x1E5FF, "OL ONAL ABBREVIATION SIGN", false, false},
      // Added in Unicode 17.0.
      {0x10940, "SIDETIC LETTER N01", true, false},
      {0x11DB0, "TOLONG SIKI LETTER I", true, false},
      {0x11DE0, "TOLONG SIKI DIGIT ZERO", false, true},
      {0x16EA0, "BERIA ERFE CAPITAL LETTER ARKAB", true, false},
      {0x1E6C0, "TAI YO LETTER LOW KO", true, false},
      {0x1E6E3, "TAI YO SIGN UE (Other_Alphabetic)", true, false},
      {0xA7CE, "LATIN CAPITAL LETTER PHARYNGEAL VOICED FRICATIVE", true, false},
  };
  for (const PropertyCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(is_alphabetic(c.cp), c.alphabetic);
    EXPECT_EQ(is_numeric(c.cp), c.numeric);
    EXPECT_EQ(is_alphanumeric(c.cp), c.alphabetic || c.numeric);
  }
}

TEST(Properties, WhiteSpaceIsExactlyTheTwentyFiveCodePoints) {
  const char32_t white[] = {0x0009, 0x000A, 0x000B, 0x000C, 0x000D, 0x0020, 0x0085, 0x00A0, 0x1680,
                            0x2000, 0x2001, 0x2002, 0x2003, 0x2004, 0x2005, 0x2006, 0x2007, 0x2008,
                            0x2009, 0x200A, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000};
  std::size_t found = 0;
  for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
    if (is_whitespace(cp)) ++found;
  }
  EXPECT_EQ(found, std::size(white));
  for (char32_t cp : white) {
    SCOPED_TRACE(static_cast<unsigned>(cp));
    EXPECT_TRUE(is_whitespace(cp));
    EXPECT_FALSE(is_alphanumeric(cp));
  }
  const char32_t not_white[] = {0x0000, 0x0008, 0x000E, 0x001C, 0x001F, 0x00AD,
                                0x180E, 0x200B, 0x200D, 0x2060, 0xFEFF, U'a'};
  for (char32_t cp : not_white) {
    SCOPED_TRACE(static_cast<unsigned>(cp));
    EXPECT_FALSE(is_whitespace(cp));
  }
}

TEST(Properties, CasedAndCaseIgnorable) {
  struct Case {
    char32_t cp;
    const char* what;
    bool cased;
    bool ignorable;
  };
  const Case cases[] = {
      {U'A', "LATIN CAPITAL LETTER A", true, false},
      {U'1', "DIGIT ONE", false, false},
      {U' ', "SPACE", false, false},
      {U'\'', "APOSTROPHE", false, true},
      {U'.', "FULL STOP", false, true},
      {0x00AD, "SOFT HYPHEN", false, true},
      {0x0301, "COMBINING ACUTE ACCENT", false, true},
      {0x0345, "COMBINING GREEK YPOGEGRAMMENI", true, true},
      {0x03A3, "GREEK CAPITAL LETTER SIGMA", true, false},
      {0x05D0, "HEBREW LETTER ALEF", false, false},
      {0x2160, "ROMAN NUMERAL ONE", true, false},
      {0x10D50, "GARAY CAPITAL LETTER A", true, false},
      {0x16EBB, "BERIA ERFE SMALL LETTER ARKAB", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(is_cased(c.cp), c.cased);
    EXPECT_EQ(is_case_ignorable(c.cp), c.ignorable);
  }
}

TEST(Properties, TrimWhitespaceRemovesUnicodeSpacesAtBothEndsOnly) {
  struct Case {
    std::string_view text;
    std::string_view expected;
  };
  const Case cases[] = {
      {"", ""},
      {" \t\n ", ""},
      {"  a  b  ", "a  b"},
      {"\xE3\x80\x80title\xC2\x85", "title"},                      // U+3000 before, U+0085 after
      {"\xC2\xA0x\xE2\x80\xAF", "x"},                              // U+00A0 and U+202F
      {"\xE2\x80\x8Bx\xEF\xBB\xBF", "\xE2\x80\x8Bx\xEF\xBB\xBF"},  // U+200B, U+FEFF stay
      {"\xFF ", "\xFF"},                                           // a bad byte is not white space
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(trim_whitespace(c.text), c.expected);
  }
}

TEST(Properties, TablesAreUnicodeSeventeen) { EXPECT_EQ(unicode_version(), "17.0.0"); }

}  // namespace
}  // namespace korvi::unicode
