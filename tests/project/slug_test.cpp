#include "project/slug.hpp"

#include <gtest/gtest.h>

namespace korvi::project {
namespace {

struct SlugCase {
  const char* title;
  const char* slug;
};

TEST(FileNameSlug, TitlesBecomeFileNames) {
  const SlugCase cases[] = {
      {"Chapter One!", "chapter-one"},
      {"Chapter 1: The Storm", "chapter-1-the-storm"},
      {"Don't Panic", "don-t-panic"},
      {"--Prologue--", "prologue"},
      {"snake_case", "snake-case"},
      {"Cats & Dogs", "cats-dogs"},
      {"Book II \u2014 The Return", "book-ii-the-return"},
      {"\u00C9t\u00E9 1942", "\u00E9t\u00E9-1942"},  // composed accents stay
      {"E\u0301te\u0301", "e-te"},                   // a combining acute is no letter
      {"Stra\u00DFe", "stra\u00DFe"},                // no case folding
      {"\u0130stanbul", "i-stanbul"},                // I with dot: i + U+0307, a separator
      {"\u039A\u039F\u03A3\u039C\u039F\u03A3",
       "\u03BA\u03BF\u03C3\u03BC\u03BF\u03C2"},  // final sigma
      {"Part \u00BD", "part-\u00BD"},
      {"x\u00B2", "x\u00B2"},
      {"\u216B Labours", "\u217B-labours"},  // Roman numeral, lower-cased
      {"\u6771\u4EAC\u7269\u8A9E", "\u6771\u4EAC\u7269\u8A9E"},
      {"\u0661\u0662\u0663 Arabic-Indic", "\u0661\u0662\u0663-arabic-indic"},
      {"  Hello   World  ", "hello-world"},
      {"Tab\tand\nnewline", "tab-and-newline"},
      {"Emoji \U0001F600 here", "emoji-here"},
      {"!!!", ""},
      {"", ""},
      // Letters and digits added in Unicode 16.0: Garay capital A lower-cases
      // to Garay small A; Todhri letters and Garay digits are letters/digits.
      {"\U00010D50 Garay", "\U00010D70-garay"},
      {"\U000105C0\U000105C1 \U00010D40\U00010D41", "\U000105C0\U000105C1-\U00010D40\U00010D41"},
      // Added in Unicode 17.0: Beria Erfe capital lower-cases to its small
      // letter; Sidetic letters and Tolong Siki digits count.
      {"\U00016EA0 Beria", "\U00016EBB-beria"},
      {"\U00010940\U00010941: \U00011DE0\U00011DE1", "\U00010940\U00010941-\U00011DE0\U00011DE1"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(file_name_slug(c.title), c.slug) << c.title;
  }
}

TEST(FileNameSlug, SlugifyKeepsCaseAndLengthInCodePoints) {
  EXPECT_EQ(slugify_chars("a b"), "a-b");
  EXPECT_EQ(slugify_chars("-"), "-");
  EXPECT_EQ(slugify_chars("Caf\u00E9 \u2014 Ok"), "Caf\u00E9---Ok");
  EXPECT_EQ(slugify_chars(""), "");
}

TEST(FileNameSlug, CollectNonemptyPieces) {
  using Pieces = std::vector<std::string_view>;
  EXPECT_EQ(collect_nonempty_pieces("--a---b-", '-'), (Pieces{"a", "b"}));
  EXPECT_EQ(collect_nonempty_pieces("---", '-'), Pieces{});
  EXPECT_EQ(collect_nonempty_pieces("", '-'), Pieces{});
  EXPECT_EQ(collect_nonempty_pieces("one", '-'), Pieces{"one"});
}

}  // namespace
}  // namespace korvi::project
