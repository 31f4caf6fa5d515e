/*
 * Checks the built-in snippets: their order and metadata, their documents, lookup by id, and the
 * small builders that turn lines of text into documents. The metadata is compared with a table in
 * the test, and the full documents with a JSON fixture keyed by snippet id. Further tests pin down
 * the shape of single documents, so a change to a snippet's text must be made in the fixture too,
 * and for some snippets here as well.
 */
#include "snippets/builtin_snippets.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "base/json_text.hpp"

namespace korvi::snippets {
namespace {

using ::testing::ElementsAre;

TEST(BuiltinSnippets, TheEightRecordsInOrder) {
  // Rows stand in the order builtin_snippets() must return, since the loop compares by position
  // and not by id.
  const struct {
    const char* id;
    const char* title;
    SnippetCategory category;
    SpineEntryType target;
    const char* description;
  } expected[] = {
      {"builtin-copyright", "Copyright Page", SnippetCategory::Copyright,
       SpineEntryType::FrontMatter,
       "Standard copyright notice with publisher info and ISBN placeholder."},
      {"builtin-title-page", "Title Page", SnippetCategory::Custom, SpineEntryType::FrontMatter,
       "Simple title page with book title and author name."},
      {"builtin-dedication", "Dedication", SnippetCategory::Dedication, SpineEntryType::FrontMatter,
       "A short dedication page."},
      {"builtin-epigraph", "Epigraph", SnippetCategory::Epigraph, SpineEntryType::FrontMatter,
       "An opening quotation that sets the tone for the book."},
      {"builtin-about-author", "About the Author", SnippetCategory::AboutAuthor,
       SpineEntryType::BackMatter, "Author biography for the back of the book."},
      {"builtin-also-by", "Also By", SnippetCategory::AlsoBy, SpineEntryType::BackMatter,
       "A list of the author\u2019s other published works."},
      {"builtin-acknowledgements", "Acknowledgements", SnippetCategory::Acknowledgements,
       SpineEntryType::BackMatter, "Thank the people who helped bring the book to life."},
      {"builtin-foreword", "Foreword", SnippetCategory::Foreword, SpineEntryType::FrontMatter,
       "A foreword written by someone other than the author."},
  };
  const auto all = builtin_snippets();
  // This has to stop the test on a mismatch: the loop runs over the returned records, and a ninth
  // would read past the end of the table.
  ASSERT_EQ(all.size(), 8u);
  for (std::size_t i = 0; i < all.size(); ++i) {
    EXPECT_EQ(all[i].id, expected[i].id);
    EXPECT_EQ(all[i].title, expected[i].title) << expected[i].id;
    EXPECT_EQ(all[i].category, expected[i].category) << expected[i].id;
    EXPECT_EQ(all[i].target, expected[i].target) << expected[i].id;
    EXPECT_EQ(all[i].description, expected[i].description) << expected[i].id;
    // The dates are fixed and the same for all eight records, so they do not depend on when the
    // program runs.
    EXPECT_EQ(all[i].created, "2025-01-01T00:00:00Z");
    EXPECT_EQ(all[i].modified, "2025-01-01T00:00:00Z");
    EXPECT_TRUE(all[i].built_in);
  }
}

// The documents are compared with a fixture written independently of the
// code, character for character (curly quotes, dashes and the copyright sign
// included).
TEST(BuiltinSnippets, DocumentsMatchTheFixtureExactly) {
  // KORVI_TEST_FIXTURES must be defined as the folder's path when this is built. Binary mode keeps
  // the bytes as they are. A file that cannot be opened leaves the text empty, which is not valid
  // JSON.
  std::ifstream in(std::string(KORVI_TEST_FIXTURES) + "/builtin_documents.json", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  auto fixture = json::parse_json(text.str());
  ASSERT_TRUE(fixture.ok()) << fixture.error();
  // Eight keys here, together with a successful lookup for each snippet below, mean that the
  // fixture holds no leftover document for a snippet that was removed.
  ASSERT_EQ(fixture->as_object().size(), 8u);
  for (const Snippet& snippet : builtin_snippets()) {
    const json::Value* expected = fixture->find(snippet.id);
    // The pointer is null for an id without a fixture entry, so the test must stop before it is
    // dereferenced.
    ASSERT_NE(expected, nullptr) << snippet.id;
    // Both sides go through the same writer, so the fixture's own layout does not matter and a
    // difference shows up line by line.
    EXPECT_EQ(json::json_to_pretty_string(snippet.content), json::json_to_pretty_string(*expected))
        << snippet.id;
  }
}

TEST(BuiltinSnippets, DocumentShapes) {
  const auto also_by = find_builtin_snippet("builtin-also-by");
  ASSERT_TRUE(also_by.has_value());
  // This reference points into also_by, which therefore has to stay alive for the rest of the
  // checks.
  const json::Array& blocks = also_by->content.as_object().at("content").as_array();
  // The indexes 5 and 8 used below rely on this count.
  ASSERT_EQ(blocks.size(), 10u);
  EXPECT_EQ(blocks[0].as_object().at("type"), json::Value("heading"));
  // A blank line is a paragraph whose content is an empty array; the key is present, and at()
  // would throw if it were not.
  EXPECT_EQ(blocks[5].as_object().at("content"), json::Value(json::Array{}));
  EXPECT_EQ(blocks[8].as_object().at("content"), json::Value(json::Array{}));

  // These three open directly with text, without a heading that repeats the snippet's title.
  for (const char* id : {"builtin-copyright", "builtin-dedication", "builtin-epigraph"}) {
    const auto snippet = find_builtin_snippet(id);
    ASSERT_TRUE(snippet.has_value());
    EXPECT_EQ(snippet->content.as_object().at("content").as_array()[0].as_object().at("type"),
              json::Value("paragraph"))
        << id;
  }

  // Written out, a heading's keys come as attrs, content, type and a text
  // node's as text, type.
  const auto title = find_builtin_snippet("builtin-title-page");
  ASSERT_TRUE(title.has_value());
  EXPECT_EQ(
      json::json_to_compact_string(title->content),
      R"({"content":[{"attrs":{"level":1},"content":[{"text":"[Book Title]","type":"text"}],"type":"heading"},)"
      R"({"content":[{"text":"by [Author Name]","type":"text"}],"type":"paragraph"}],"type":"doc"})");
}

TEST(BuiltinSnippets, FindMatchesIdsExactly) {
  EXPECT_EQ(find_builtin_snippet("builtin-foreword")->title, "Foreword");
  // Wrong case, a trailing space, a missing prefix and an empty id: lookup neither trims nor folds
  // case, and finds nothing.
  for (const char* id : {"builtin-Foreword", "builtin-foreword ", "foreword", ""}) {
    EXPECT_FALSE(find_builtin_snippet(id).has_value()) << id;
  }
}

TEST(BuiltinSnippets, EveryCallGivesFreshValues) {
  auto first = builtin_snippets();
  // The change must stay in this caller's records; if calls shared one table, the next call would
  // return "changed".
  first[0].title = "changed";
  EXPECT_EQ(builtin_snippets()[0].title, "Copyright Page");
}

TEST(BuiltinSnippets, BuildersMakeParagraphsPerLine) {
  // An empty line becomes a paragraph with no content, not one holding an empty text node.
  EXPECT_EQ(
      json::json_to_compact_string(tiptap_doc({"a", ""})),
      R"({"content":[{"content":[{"text":"a","type":"text"}],"type":"paragraph"},{"content":[],"type":"paragraph"}],"type":"doc"})");
  // No lines give no paragraphs at all, not a single blank one.
  EXPECT_EQ(lines_to_paragraphs({}).size(), 0u);
  // With no lines the document consists of the level 1 heading alone; no empty paragraph is added
  // behind it.
  EXPECT_EQ(
      json::json_to_compact_string(tiptap_doc_with_heading("H", {})),
      R"({"content":[{"attrs":{"level":1},"content":[{"text":"H","type":"text"}],"type":"heading"}],"type":"doc"})");
}

}  // namespace
}  // namespace korvi::snippets
