// The manuscript digest, chapter text extraction and the story-bible text.
#include <gtest/gtest.h>

#include "base/json_text.hpp"
#include "base/unicode/unicode.hpp"
#include "llm/digest.hpp"
#include "llm/llm_test_support.hpp"

namespace korvi::llm {
namespace {

using testing::paragraphs_doc;
using testing::write_file;

// Covers the way from stored notes and chapters to the plain text that a model is given. Chapter
// documents are flattened to text, words and tokens are counted on the result, and the digest
// joins the chapters in spine order under headings. The same kind of document appears inside
// notes, which become the story-bible text. This helper parses the document first, so it must be
// given valid JSON.
std::string text_of(const std::string& document) {
  return chapter_plain_text(json::parse_json(document).value());
}

TEST(ChapterPlainText, JoiningRules) {
  const std::pair<std::string, std::string> cases[] = {
      {paragraphs_doc({"Hello", "World"}), "Hello World "},
      {R"({"type":"doc","content":[{"type":"paragraph"}]})", " "},
      // A run beginning with a comma binds to the word before it.
      {R"({"content":[{"type":"paragraph","content":[{"type":"text","text":"Well"},{"type":"text","marks":[{"type":"italic"}],"text":", then"}]}]})",
       "Well, then "},
      // A word split into a plain and a bold run becomes two words.
      {R"({"content":[{"type":"paragraph","content":[{"type":"text","text":"Hel"},{"type":"text","marks":[{"type":"bold"}],"text":"lo"}]}]})",
       "Hel lo "},
      // An opening quote binds to what follows, a closing one to what precedes.
      {R"({"content":[{"type":"paragraph","content":[{"type":"text","text":"\u201c"},{"type":"text","text":"Hi"},{"type":"text","text":"\u201d"}]}]})",
       "\xE2\x80\x9CHi\xE2\x80\x9D "},
      // Soft hyphen and zero-width space leave the text before counting.
      {R"({"content":[{"type":"paragraph","content":[{"type":"text","text":"ex\u00adam\u200bple"}]}]})",
       "example "},
      // Lists walk their nested blocks; hard breaks add nothing.
      {R"({"content":[{"type":"bulletList","content":[{"type":"listItem","content":[{"type":"paragraph","content":[{"type":"text","text":"a"}]}]},{"type":"listItem","content":[{"type":"paragraph","content":[{"type":"text","text":"b"},{"type":"hardBreak"},{"type":"text","text":"c"}]}]}]}]})",
       "a b c "},
      {R"({"text":5,"content":{"type":"paragraph"}})", ""},
      {R"("just a string")", ""},
  };
  // Each paragraph ends with a space, even an empty one, and neighbouring runs are joined with a
  // space unless punctuation binds them. Content that is not an array, or a document that is not
  // an object, gives an empty text and no error.
  for (const auto& [doc, text] : cases) EXPECT_EQ(text_of(doc), text) << doc;
  EXPECT_EQ(unicode::count_words("Hel lo "), 2u);
  EXPECT_EQ(unicode::count_words("example "), 1u);
  // The ideographic and no-break spaces separate words like any other. The literal is split
  // because a hex escape takes every hex digit that follows, so "\xA0b" would be read as one
  // escape.
  EXPECT_EQ(unicode::count_words(" \xE3\x80\x80 a\xC2\xA0"
                                 "b "),
            2u);
  // An estimate is a quarter of the length, rounded up: 12 characters give 3 tokens, a single one
  // gives 1, and only the empty text gives 0.
  EXPECT_EQ(token_estimate(""), 0u);
  EXPECT_EQ(token_estimate("a"), 1u);
  EXPECT_EQ(token_estimate("abcd"), 1u);
  EXPECT_EQ(token_estimate("Hello World "), 3u);
}

class Digest : public testing::LlmTest {};

TEST_F(Digest, SectionsInSpineOrderMissingOnesLeftOut) {
  // The c_str() pointers refer to temporaries that live until the end of this statement, so
  // make_book has to use them before it returns. The entry given no document and the one with
  // broken JSON must both vanish without failing the load.
  const auto book = make_book({
      {{SpineEntryType::FrontMatter, "a", "A"}, paragraphs_doc({"x"}).c_str()},
      {{SpineEntryType::Chapter, "gone", "Gone"}, nullptr},
      {{SpineEntryType::Chapter, "broken", "Broken"}, "{not json"},
      {{SpineEntryType::BackMatter, "b", "B"}, paragraphs_doc({"y"}).c_str()},
  });
  auto d = load_manuscript_digest(book.string());
  ASSERT_TRUE(d.ok()) << d.error();
  ASSERT_EQ(d->chapters.size(), 2u);
  EXPECT_EQ(d->chapters[0].entry_type, "front-matter");
  EXPECT_EQ(d->chapters[1].file, "b");
  EXPECT_EQ(d->chapters[1].entry_type, "back-matter");
  EXPECT_EQ(d->full_text, "# A\n\nx \n\n---\n\n# B\n\ny ");
  // Only chapter text counts as words; the titles A and B in the headings do not.
  EXPECT_EQ(d->total_words, 2u);
  // Tokens are measured on the joined text: its 21 characters give 6, whereas the two chapter
  // texts alone would give 1 each.
  EXPECT_EQ(d->total_tokens, token_estimate(d->full_text));
  EXPECT_FALSE(d->needs_digest);

  auto stats = ai_manuscript_stats(book.string());
  ASSERT_TRUE(stats.ok());
  // The statistics leave out the joined text but keep each chapter's own text, and the token total
  // still describes the full text that was left out.
  EXPECT_EQ(stats->full_text, "");
  EXPECT_EQ(stats->total_tokens, d->total_tokens);
  EXPECT_EQ(stats->chapters[0].text, "x ");
}

TEST_F(Digest, EmptySpineAndEmptyParagraph) {
  auto empty = load_manuscript_digest(make_book({}, "empty").string());
  ASSERT_TRUE(empty.ok());
  EXPECT_EQ(manuscript_digest_to_json(*empty),
            R"({"chapters":[],"totalWords":0,"totalTokens":0,"needsDigest":false,"fullText":""})");

  auto one =
      load_manuscript_digest(make_book({{{SpineEntryType::Chapter, "c", "C"},
                                         R"({"type":"doc","content":[{"type":"paragraph"}]})"}},
                                       "one")
                                 .string());
  ASSERT_TRUE(one.ok());
  // A chapter with no words is still loaded and gets its heading. Its single space makes 0 words
  // but 1 token.
  EXPECT_EQ(one->chapters[0].text, " ");
  EXPECT_EQ(one->chapters[0].word_count, 0u);
  EXPECT_EQ(one->chapters[0].token_estimate, 1u);
  EXPECT_EQ(one->full_text, "# C\n\n ");
}

TEST_F(Digest, AProjectThatCannotBeOpenedGivesTheStoresError) {
  auto d = load_manuscript_digest((root() / "nothing").string());
  ASSERT_FALSE(d.ok());
  EXPECT_TRUE(d.error().starts_with("Failed to read project manifest: ")) << d.error();
  write_file(root() / "bad" / "korvi.json", "{");
  d = load_manuscript_digest((root() / "bad").string());
  ASSERT_FALSE(d.ok());
  EXPECT_TRUE(d.error().starts_with("Failed to parse project manifest: ")) << d.error();
}

TEST_F(Digest, StoryBibleFromNotesInFileNameOrder) {
  const auto book = make_book({}, "bible");
  EXPECT_EQ(story_bible_from_notes(book.string()).value(), "") << "no notes folder";
  // b.json is written before a.json so that the result proves sorting by name. In this note the
  // empty value and the numeric value are dropped, a field without a key keeps its line as "- :
  // tall", and the text is trimmed.
  write_file(
      book / "notes" / "b.json",
      R"({"title":"Mara","category":"character","fields":[{"key":"Age","value":"31"},{"key":"Eyes","value":""},{"value":"tall"},{"key":"x","value":3}],"content":{"type":"doc","content":[{"type":"paragraph","content":[{"type":"text","text":"  A pilot. "}]}]}})");
  write_file(book / "notes" / "a.json",
             R"({"content":{"type":"doc","content":[{"type":"paragraph"}]}})");
  // The extension is matched with its case, so this valid note is left out, as is the broken one
  // after it.
  write_file(book / "notes" / "c.JSON", R"({"title":"Capital"})");
  write_file(book / "notes" / "d.json", "{broken");
  // The category is printed as it stands, without the import's fallback to custom, and fields that
  // are no array are ignored.
  write_file(book / "notes" / "e.json",
             R"({"title":"Odd","category":"not-a-category","fields":"none"})");
  EXPECT_EQ(story_bible_from_notes(book.string()).value(),
            "\n## Untitled (custom)\n"
            "\n## Mara (character)\n- Age: 31\n- : tall\nA pilot.\n"
            "\n## Odd (not-a-category)\n");
}

}  // namespace
}  // namespace korvi::llm
