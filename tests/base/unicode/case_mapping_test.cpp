// Full lower- and upper-casing: multi-code-point mappings, the final sigma,
// and letters whose case pairs arrived in Unicode 16.0 and 17.0.
#include <gtest/gtest.h>

#include <string>

#include "base/unicode/unicode.hpp"

namespace korvi::unicode {
namespace {

struct CaseCase {
  const char* name;
  std::string text;
  std::string expected;
};

TEST(ToLower, FullDefaultLowerCasing) {
  const CaseCase cases[] = {
      {"empty", "", ""},
      {"ascii", "Hello World 42!", "hello world 42!"},
      {"dotted capital I gives i and combining dot", "\xC4\xB0stanbul", "i\xCC\x87stanbul"},
      {"plain I is not Turkish", "I", "i"},
      {"composed accents stay composed", "\xC3\x89T\xC3\x89", "\xC3\xA9t\xC3\xA9"},
      {"decomposed accent stays", "E\xCC\x81", "e\xCC\x81"},
      {"sharp s is not folded",
       "Stra\xC3\x9F"
       "e",
       "stra\xC3\x9F"
       "e"},
      {"capital sharp s", "\xE1\xBA\x9E", "\xC3\x9F"},
      {"titlecase digraph", "\xC7\x85", "\xC7\x86"},
      {"roman numeral twelve", "\xE2\x85\xAB Labours", "\xE2\x85\xBB labours"},
      {"deseret, four bytes", "\xF0\x90\x90\x80", "\xF0\x90\x90\xA8"},
      {"cyrillic", "\xD0\x9C\xD0\x98\xD0\xA0", "\xD0\xBC\xD0\xB8\xD1\x80"},
      {"uncased scripts unchanged", "\xE6\x9D\xB1\xE4\xBA\xAC \xD9\xA0",
       "\xE6\x9D\xB1\xE4\xBA\xAC \xD9\xA0"},
      {"ill-formed bytes become U+FFFD",
       "A\xFF"
       "B\xE2\x82",
       "a\xEF\xBF\xBD"
       "b\xEF\xBF\xBD"},
      // Added in Unicode 16.0.
      {"garay capital a", "\xF0\x90\xB5\x90", "\xF0\x90\xB5\xB0"},
      {"cyrillic capital tje", "\xE1\xB2\x89", "\xE1\xB2\x8A"},
      {"latin capital rams horn", "\xEA\x9F\x8B", "\xC9\xA4"},
      {"latin capital lambda with stroke", "\xEA\x9F\x9C", "\xC6\x9B"},
      // Added in Unicode 17.0.
      {"beria erfe capital arkab", "\xF0\x96\xBA\xA0", "\xF0\x96\xBA\xBB"},
      {"latin capital pharyngeal voiced fricative", "\xEA\x9F\x8E", "\xEA\x9F\x8F"},
  };
  for (const CaseCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(to_lower(c.text), c.expected);
  }
}

TEST(ToLower, CapitalSigmaIsFinalOnlyAtTheEndOfAWord) {
  // σ is CF 83, ς is CF 82.
  const CaseCase cases[] = {
      {"word end", "\xCE\x9F\xCE\x94\xCE\x9F\xCE\xA3", "\xCE\xBF\xCE\xB4\xCE\xBF\xCF\x82"},
      {"alone", "\xCE\xA3", "\xCF\x83"},
      {"inside and at the end", "\xCE\x9A\xCE\x9F\xCE\xA3\xCE\x9C\xCE\x9F\xCE\xA3",
       "\xCE\xBA\xCE\xBF\xCF\x83\xCE\xBC\xCE\xBF\xCF\x82"},
      {"before a space", "\xCE\x9F\xCE\xA3 \xCE\x9A", "\xCE\xBF\xCF\x82 \xCE\xBA"},
      {"at the start of a word", "\xCE\xA3\xCE\x91", "\xCF\x83\xCE\xB1"},
      {"two in a row", "\xCE\x91\xCE\xA3\xCE\xA3", "\xCE\xB1\xCF\x83\xCF\x82"},
      {"after a digit", "1\xCE\xA3", "1\xCF\x83"},
      {"after a latin letter", "a\xCE\xA3", "a\xCF\x82"},
      {"full stop after it ends the word", "\xCE\x9F\xCE\xA3.", "\xCE\xBF\xCF\x82."},
      // Full stop and apostrophe are case-ignorable: a letter after them
      // still counts as following, one before them as preceding.
      {"letter beyond a full stop", "\xCE\x9F\xCE\xA3.\xCE\x91", "\xCE\xBF\xCF\x83.\xCE\xB1"},
      {"letter before an apostrophe", "\xCE\x91'\xCE\xA3", "\xCE\xB1'\xCF\x82"},
      {"combining accent skipped before", "\xCE\x91\xCC\x81\xCE\xA3", "\xCE\xB1\xCC\x81\xCF\x82"},
      {"combining accent skipped after", "\xCE\x91\xCE\xA3\xCC\x81", "\xCE\xB1\xCF\x82\xCC\x81"},
      {"ascii around it is lower-cased too", "AB\xCE\xA3 CD", "ab\xCF\x82 cd"},
  };
  for (const CaseCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(to_lower(c.text), c.expected);
  }
}

TEST(ToUpper, FullDefaultUpperCasing) {
  const CaseCase cases[] = {
      {"empty", "", ""},
      {"ascii", "Chapter one, 1st", "CHAPTER ONE, 1ST"},
      {"sharp s gives SS",
       "Stra\xC3\x9F"
       "e",
       "STRASSE"},
      {"n preceded by apostrophe", "\xC5\x89",
       "\xCA\xBC"
       "N"},
      {"fi ligature", "\xEF\xAC\x81", "FI"},
      {"ffi ligature", "\xEF\xAC\x83", "FFI"},
      {"iota with dialytika and tonos, three code points", "\xCE\x90", "\xCE\x99\xCC\x88\xCC\x81"},
      {"alpha with ypogegrammeni", "\xE1\xBE\xB3", "\xCE\x91\xCE\x99"},
      {"both sigmas", "\xCF\x83\xCF\x82", "\xCE\xA3\xCE\xA3"},
      {"i is not Turkish", "i", "I"},
      {"y with diaeresis leaves Latin-1", "\xC3\xBF", "\xC5\xB8"},
      {"titlecase digraph", "\xC7\x85", "\xC7\x84"},
      {"combining ypogegrammeni", "\xCD\x85", "\xCE\x99"},
      {"uncased scripts unchanged", "\xE6\x9D\xB1\xE4\xBA\xAC 123", "\xE6\x9D\xB1\xE4\xBA\xAC 123"},
      {"ill-formed bytes become U+FFFD", "a\x80", "A\xEF\xBF\xBD"},
      // Added in Unicode 16.0.
      {"garay small a", "\xF0\x90\xB5\xB0", "\xF0\x90\xB5\x90"},
      {"small rams horn gains a capital", "\xC9\xA4", "\xEA\x9F\x8B"},
      // Added in Unicode 17.0.
      {"beria erfe small arkab", "\xF0\x96\xBA\xBB", "\xF0\x96\xBA\xA0"},
      {"latin small pharyngeal voiced fricative", "\xEA\x9F\x8F", "\xEA\x9F\x8E"},
  };
  for (const CaseCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(to_upper(c.text), c.expected);
  }
}

TEST(SimpleCase, OneCodePointToOne) {
  struct Case {
    char32_t cp;
    char32_t lower;
    char32_t upper;
  };
  const Case cases[] = {
      {U'A', U'a', U'A'},          {U'z', U'z', U'Z'},
      {U'1', U'1', U'1'},          {0x00DF, 0x00DF, 0x00DF},  // ß: upper-cases only in full to "SS"
      {0x0130, U'i', 0x0130},                                 // İ: simple lower is i alone
      {0x1E9E, 0x00DF, 0x1E9E},    {0x0100, 0x0101, 0x0100},  // alternating capital/small pairs
      {0x0101, 0x0101, 0x0100},    {0x0178, 0x00FF, 0x0178},
      {0x03A3, 0x03C3, 0x03A3},    {0x03C2, 0x03C2, 0x03A3},
      {0x01C5, 0x01C6, 0x01C4},    {0x10D50, 0x10D70, 0x10D50},
      {0x16EBB, 0x16EBB, 0x16EA0}, {0x10FFFF, 0x10FFFF, 0x10FFFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<unsigned>(c.cp));
    EXPECT_EQ(simple_lower(c.cp), c.lower);
    EXPECT_EQ(simple_upper(c.cp), c.upper);
  }
}

}  // namespace
}  // namespace korvi::unicode
