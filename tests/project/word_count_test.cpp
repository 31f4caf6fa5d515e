/*
 * Checks the word, character and paragraph counts taken from an editor document, and the plain
 * text of such a document. A table pairs JSON documents with the three expected numbers, and each
 * row is parsed and counted by get_word_count. A separate test looks at the joined text itself,
 * which shows where runs meet and where blocks put a space between them.
 */
#include "project/word_count.hpp"

#include <gtest/gtest.h>

#include "base/json_text.hpp"

namespace korvi::project {
namespace {

json::Value parse(const char* text) {
  // A typing error in a test document is recorded as a failure with its text, and a default value
  // is returned so the caller can go on. EXPECT is needed here because ASSERT works only in
  // functions that return void.
  auto value = json::parse_json(text);
  EXPECT_TRUE(value.ok()) << text;
  return value.ok() ? value.value() : json::Value();
}

struct CountCase {
  const char* label;
  const char* document;
  // The three numbers in a row come in this order: 2, 12, 1 means two words, twelve characters and
  // one paragraph.
  std::uint64_t words, characters, paragraphs;
};

TEST(WordCount, CountsWordsCharactersAndTopLevelParagraphs) {
  // Character counts include one space after a paragraph or heading: "Hello world" is 11 + 1 = 12,
  // and the heading row is (11 + 1) + (12 + 1) = 25. A block quote adds another, so "q" gives 3,
  // while lists add none. A hard break adds nothing, so "one" and "line" fuse into one word,
  // giving 3 words and 16 + 1 = 17 characters. A dash standing alone between white space counts as
  // a word.
  const CountCase cases[] = {
      {"one paragraph",
       R"({"type":"doc","content":[{"type":"paragraph","content":[{"type":"text","text":"Hello world"}]}]})",
       2, 12, 1},
      {"marks split a word into runs",
       R"({"type":"doc","content":[{"type":"paragraph","content":[{"type":"text","text":"Hel"},
           {"type":"text","text":"lo","marks":[{"type":"bold"}]}]}]})",
       1, 6, 1},
      {"heading then paragraph; headings are no paragraphs",
       R"({"type":"doc","content":[{"type":"heading","attrs":{"level":1},"content":[{"type":"text","text":"Chapter One"}]},
           {"type":"paragraph","content":[{"type":"text","text":"It was dark."}]}]})",
       5, 25, 1},
      {"a hard break adds nothing",
       R"({"type":"doc","content":[{"type":"paragraph","content":[{"type":"text","text":"line one"},{"type":"hardBreak"},
           {"type":"text","text":"line two"}]}]})",
       3, 17, 1},
      {"list items: nested paragraphs are not counted",
       R"({"type":"doc","content":[{"type":"bulletList","content":[
           {"type":"listItem","content":[{"type":"paragraph","content":[{"type":"text","text":"a"}]}]},
           {"type":"listItem","content":[{"type":"paragraph","content":[{"type":"text","text":"b"}]}]}]}]})",
       2, 4, 0},
      {"a block quote adds its own space",
       R"({"type":"doc","content":[{"type":"blockquote","content":[{"type":"paragraph","content":[{"type":"text","text":"q"}]}]}]})",
       1, 3, 0},
      {"three empty paragraphs",
       R"({"type":"doc","content":[{"type":"paragraph"},{"type":"paragraph","content":[]},
           {"type":"paragraph","content":null}]})",
       0, 3, 3},
      {"empty document", R"({"type":"doc","content":[]})", 0, 0, 0},
      {"document without content", R"({"type":"doc"})", 0, 0, 0},
      {"null", "null", 0, 0, 0},
      {"a number", "42", 0, 0, 0},
      {"a string", R"("some words here")", 0, 0, 0},
      {"text of the wrong type and a type in capitals count as absent",
       R"({"type":"doc","content":[{"type":"Paragraph","content":[{"type":"text","text":7}]}]})", 0,
       0, 0},
      {"punctuation does not split",
       R"({"content":[{"type":"paragraph","content":[{"text":"well-known Hello,world \u2014"}]}]})",
       3, 25, 1},
      {"no-break space separates",
       R"({"content":[{"type":"paragraph","content":[{"text":"a\u00A0b"}]}]})", 2, 4, 1},
      {"zero-width space does not",
       R"({"content":[{"type":"paragraph","content":[{"text":"a\u200Bb"}]}]})", 1, 4, 1},
      {"every Unicode white space separates",
       R"({"content":[{"type":"paragraph","content":[{"text":"a\tb\u000Bc\u000Cd\re\u0085f\u1680g\u2000h\u200Ai\u2028j\u2029k\u202Fl\u205Fm\u3000n"}]}]})",
       14, 28, 1},
      {"characters are code points, not bytes",
       R"({"content":[{"type":"paragraph","content":[{"text":"\u00E9t\u00E9 \ud83d\ude00 \u6771"}]}]})",
       3, 8, 1},
      {"runs of white space and white space at the ends make no words",
       R"({"content":[{"type":"paragraph","content":[{"text":"  two   words  "}]}]})", 2, 16, 1},
  };
  for (const auto& c : cases) {
    const WordStats stats = get_word_count(parse(c.document));
    EXPECT_EQ(stats.words, c.words) << c.label;
    EXPECT_EQ(stats.characters, c.characters) << c.label;
    // Only paragraphs directly under the root count, including empty ones, so those inside lists
    // and quotes give 0.
    EXPECT_EQ(stats.paragraphs, c.paragraphs) << c.label;
  }
}

TEST(WordCount, PlainTextJoinsRunsAndSpacesBlocks) {
  const auto doc = parse(
      R"({"type":"doc","content":[{"type":"heading","content":[{"type":"text","text":"Title"}]},
      {"type":"paragraph","content":[{"type":"text","text":"a"},{"type":"text","text":"b"}]},
      {"type":"horizontalRule"},{"type":"codeBlock","content":[{"type":"text","text":"x"}]}]})");
  // Runs "a" and "b" join without a space, the rule leaves no extra gap, and the text has no space
  // at its end, although the character count above includes the one after the last paragraph.
  EXPECT_EQ(document_plain_text(doc), "Title ab x");
}

}  // namespace
}  // namespace korvi::project
