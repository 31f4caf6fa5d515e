/*
 * Checks the spelling checker's answers, with and without a usable dictionary, and the parsing of
 * the JSON word list that a spelling request carries. The checker tests need an installed en_US
 * dictionary; xx_XX stands for one that is missing.
 */
#include "app/shell/spelling_checker.hpp"

#include <gtest/gtest.h>

namespace korvi::app {
namespace {

using Words = std::vector<std::string>;

// American English is always installed with the program's packages.
TEST(SpellingChecker, AnswersTheUnknownWordsOnceInTheirOrder) {
  SpellingChecker checker;
  checker.use("en_US");
  // "qiuet" occurs twice but is reported once, at its first place; "don't" passes as one word
  // despite the apostrophe.
  EXPECT_EQ(checker.misspelt({"The", "qiuet", "river", "Teh", "qiuet", "house", "don't"}),
            (Words{"qiuet", "Teh"}));
}

TEST(SpellingChecker, WithoutADictionaryEveryWordPasses) {
  SpellingChecker none;
  EXPECT_EQ(none.misspelt({"qiuet"}), Words{});
  SpellingChecker unknown;
  unknown.use("xx_XX");
  EXPECT_EQ(unknown.misspelt({"qiuet"}), Words{});
}

TEST(SpellingChecker, AnotherDictionaryTakesOverFromTheNextCheck) {
  SpellingChecker checker;
  checker.use("en_US");
  EXPECT_EQ(checker.misspelt({"qiuet"}), Words{"qiuet"});
  // Switching to a missing dictionary drops the old one instead of keeping it, so the misspelling
  // now passes.
  checker.use("xx_XX");
  EXPECT_EQ(checker.misspelt({"qiuet"}), Words{});
  checker.use("en_US");
  EXPECT_EQ(checker.misspelt({"qiuet"}), Words{"qiuet"});
}

TEST(SpellingRequest, ReadsAListOfWords) {
  auto words = spelling_request_words(R"(["river","", "Teh"])");
  ASSERT_TRUE(words.ok()) << words.error();
  EXPECT_EQ(words.value(), (Words{"river", "Teh"}));

  // One byte over the limit: the long word is dropped, like the empty one above, and the rest of
  // the list is kept.
  std::string long_word(kMaxSpellingWordBytes + 1, 'a');
  words = spelling_request_words("[\"" + long_word + "\",\"a\"]");
  ASSERT_TRUE(words.ok());
  EXPECT_EQ(words.value(), Words{"a"});
}

TEST(SpellingRequest, RefusesWhatIsNoListOfWords) {
  std::string too_many = "[";
  // The loop includes kMaxSpellingWords itself, making one word too many; that refuses the whole
  // list.
  for (std::size_t i = 0; i <= kMaxSpellingWords; ++i) too_many += i ? ",\"a\"" : "\"a\"";
  too_many += "]";
  for (const std::string text :
       {"", "{\"words\":[]}", "[\"a\",1]", "\"a\"", "[", too_many.c_str()}) {
    EXPECT_FALSE(spelling_request_words(text).ok()) << text.substr(0, 40);
  }
}

}  // namespace
}  // namespace korvi::app
