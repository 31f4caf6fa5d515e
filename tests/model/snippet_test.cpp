// Snippets: the file with its defaults, `builtIn` in the two forms, the
// category and target readers in text and from a command's value.
#include <gtest/gtest.h>

#include "model/snippet.hpp"
#include "support/files.hpp"
#include "support/json_values.hpp"

namespace korvi {
namespace {

using testing::value_of;

// Reads snippets from text, writes them back in compact and indented form, and checks the exact
// output and error messages. The text below leaves out description, target and builtIn, the three
// keys that have defaults, and is the base for the defaults test. The two written forms treat
// builtIn differently, so a snippet that went through the indented form does not come back equal
// when it was built in. The category also has a reader for parsed values, with messages of its
// own.
const char* const kMinimalSnippet =
    R"({"id":"s","title":"T","category":"dedication","content":{"type":"doc","content":[]},"created":"c","modified":"m"})";

TEST(Snippet, MinimalFileTakesDefaults) {
  auto s = snippet_from_json(kMinimalSnippet);
  ASSERT_TRUE(s.ok()) << s.error();
  EXPECT_EQ(s->description, "");
  EXPECT_EQ(s->target, SpineEntryType::BackMatter);  // not derived from the category
  EXPECT_FALSE(s->built_in);
  // The writer spells out every default. Inside content the keys come out as content, type
  // although the input had them the other way round, so the output is not a copy of the input
  // text.
  EXPECT_EQ(
      snippet_to_json(*s),
      R"({"id":"s","title":"T","category":"dedication","description":"","content":{"content":[],"type":"doc"},)"
      R"("target":"back-matter","created":"c","modified":"m","builtIn":false})");
}

TEST(Snippet, BuiltInIsFalseInTheFileOnly) {
  Snippet s;
  s.id = "builtin-x";
  s.title = "X";
  s.category = SnippetCategory::AboutAuthor;
  s.content = value_of(R"({"type":"doc"})");
  s.target = SpineEntryType::FrontMatter;
  s.created = s.modified = "2024-01-01T00:00:00Z";
  s.built_in = true;
  // The indented form writes false although built_in is true here; the compact form below keeps
  // the true value.
  EXPECT_EQ(snippet_to_pretty_json(s),
            "{\n  \"id\": \"builtin-x\",\n  \"title\": \"X\",\n  \"category\": \"about-author\",\n"
            "  \"description\": \"\",\n  \"content\": {\n    \"type\": \"doc\"\n  },\n"
            "  \"target\": \"front-matter\",\n  \"created\": \"2024-01-01T00:00:00Z\",\n"
            "  \"modified\": \"2024-01-01T00:00:00Z\",\n  \"builtIn\": false\n}");
  // The closing brace in the searched text also pins builtIn as the last key.
  EXPECT_NE(snippet_to_json(s).find(R"("builtIn":true})"), std::string::npos);
  // The reader itself does not force the flag to false: a true in the text is kept and passed on
  // to the summary. A null content is accepted as a value, although leaving the key out is an
  // error.
  auto read =
      snippet_from_json(R"({"id":"s","title":"T","category":"custom","content":null,"created":"c",)"
                        R"("modified":"m","builtIn":true})");
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_TRUE(read->built_in);
  EXPECT_TRUE(read->content.is_null());
  EXPECT_EQ(snippet_summary(*read).built_in, true);
}

TEST(Snippet, ArrayForms) {
  // Only the ninth element, builtIn, is left out, and it takes its default.
  auto eight = snippet_from_json(R"(["s","T","epigraph","d",null,"chapter","c","m"])");
  ASSERT_TRUE(eight.ok()) << eight.error();
  EXPECT_EQ(eight->target, SpineEntryType::Chapter);
  EXPECT_FALSE(eight->built_in);
  // The message says 6 for an array of five. The absent sixth element, target, has a default, so
  // the first one that cannot be filled in is created, at index 6.
  auto five = snippet_from_json(R"(["s","T","epigraph","d",null])");
  ASSERT_FALSE(five.ok());
  EXPECT_EQ(five.error(),
            "invalid length 6, expected struct Snippet with 9 elements at line 1 column 29");
  // Nine elements are read, and the tenth is refused where it starts, at column 54.
  auto ten = snippet_from_json(R"(["s","T","epigraph","d",null,"chapter","c","m",false,0])");
  ASSERT_FALSE(ten.ok());
  EXPECT_EQ(ten.error(), "trailing characters at line 1 column 54");
}

// One faulty text with the whole message expected for it; the name is only printed when a case
// fails.
struct FaultCase {
  const char* name;
  const char* text;
  std::string error;
};

TEST(Snippet, FileFaults) {
  // Most texts here lack required keys as well. That does not show, because missing fields are
  // looked for only at the closing brace and the fault comes earlier: null for description ends at
  // column 19, before the brace at 20.
  const FaultCase cases[] = {
      {"description null", R"({"description":null})",
       "invalid type: null, expected a string at line 1 column 19"},
      {"builtIn null", R"({"builtIn":null})",
       "invalid type: null, expected a boolean at line 1 column 15"},
      {"no content", R"({"id":"s","title":"T","category":"custom","created":"c","modified":"m"})",
       "missing field `content` at line 1 column 71"},
      {"category capital", R"({"category":"Dedication"})",
       "unknown variant `Dedication`, expected one of `about-author`, `also-by`, `publisher`, "
       "`dedication`, "
       "`acknowledgements`, `copyright`, `epigraph`, `foreword`, `custom` at line 1 column 24"},
      {"category number", R"({"category":3})", "expected value at line 1 column 13"},
      {"category array", R"({"category":["custom"]})", "expected value at line 1 column 13"},
      {"target capital", R"({"target":"Chapter"})",
       "unknown variant `Chapter`, expected one of `front-matter`, `chapter`, `back-matter` at "
       "line 1 column 19"},
      {"title twice", R"({"title":"T","title":"T"})",
       "duplicate field `title` at line 1 column 20"},
      {"top-level string", R"("s")",
       "invalid type: string \"s\", expected struct Snippet at line 1 column 3"},
  };
  for (const auto& c : cases) {
    auto s = snippet_from_json(c.text);
    ASSERT_FALSE(s.ok()) << c.name;
    EXPECT_EQ(s.error(), c.error) << c.name;
  }
  // The category may also be an object with the variant as its single key and null as its value,
  // with spaces allowed inside. content takes any JSON value, here a number.
  auto object_form = snippet_from_json(
      R"({"id":"s","title":"T","category":{ "dedication" : null },"content":1,"created":"c","modified":"m"})");
  ASSERT_TRUE(object_form.ok()) << object_form.error();
  EXPECT_EQ(object_form->category, SnippetCategory::Dedication);
}

TEST(SnippetCategoryArg, FromValue) {
  struct Case {
    const char* json;
    std::string error;
  };
  // An empty error marks a case that must succeed. The wording differs from the text reader's: an
  // array is "invalid type: sequence" here, but "expected value" with a position there.
  const Case cases[] = {
      {R"("custom")", ""},
      {R"({"custom":null})", ""},
      {R"({"custom":1})", "invalid type: integer `1`, expected unit"},
      {R"({})", "invalid value: map, expected map with a single key"},
      {R"(null)", "invalid type: null, expected string or map"},
      {R"(["custom"])", "invalid type: sequence, expected string or map"},
      {R"("Custom")",
       "unknown variant `Custom`, expected one of `about-author`, `also-by`, `publisher`, "
       "`dedication`, "
       "`acknowledgements`, `copyright`, `epigraph`, `foreword`, `custom`"},
  };
  for (const auto& c : cases) {
    auto r = snippet_category_from_value(value_of(c.json));
    if (c.error.empty()) {
      ASSERT_TRUE(r.ok()) << c.json << ": " << r.error();
      // Both accepted inputs name the same category, so one expected value serves for them.
      EXPECT_EQ(*r, SnippetCategory::Custom);
    } else {
      ASSERT_FALSE(r.ok()) << c.json;
      EXPECT_EQ(r.error(), c.error) << c.json;
    }
  }
}

TEST(Snippet, SummaryListForm) {
  // Filled in declaration order. The summary has neither content nor created, and its list form
  // keeps builtIn true, as the compact snippet does.
  SnippetSummary s{"i", "T", SnippetCategory::AlsoBy, "d", SpineEntryType::BackMatter, "m", true};
  EXPECT_EQ(
      snippet_list_to_json({s}),
      R"([{"id":"i","title":"T","category":"also-by","description":"d","target":"back-matter","modified":"m","builtIn":true}])");
}

}  // namespace
}  // namespace korvi
