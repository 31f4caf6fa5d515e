// Notes: the note file with its defaults and faults, the list summary, and the
// save_note argument read from a command's value.
#include <gtest/gtest.h>

#include "model/note.hpp"
#include "support/files.hpp"
#include "support/json_values.hpp"

namespace korvi {
namespace {

using testing::read_fixture;
using testing::value_of;

// Checks how a note is read from text, written in full and as a list summary, and how the
// arguments for saving one are read from a parsed value. This smallest accepted note leaves out
// the four keys that have defaults and is used by the tests of the defaults and of the summary.
// Faulty texts run as a parameterized table with line and column in the messages; the argument
// cases are a plain loop without positions. Content is carried as free JSON, so the tests cover
// null, an empty object and a whole document tree.
const char* const kMinimalNote =
    R"({"id":"n1","title":"Mara","category":"character","content":null,"created":"c","modified":"m"})";

TEST(Note, MinimalFileTakesDefaultsAndKeepsNullContent) {
  auto n = note_from_json(kMinimalNote);
  ASSERT_TRUE(n.ok()) << n.error();
  EXPECT_EQ(n->color, "");
  EXPECT_TRUE(n->tags.empty());
  EXPECT_TRUE(n->fields.empty());
  EXPECT_EQ(n->sort_order, 0);
  // The content key is required, but null is a legal value for it. Leaving the key out is a fault
  // of its own, listed in the table below.
  EXPECT_TRUE(n->content.is_null());
  EXPECT_EQ(
      note_to_json(*n),
      R"({"id":"n1","title":"Mara","category":"character","color":"","tags":[],"sortOrder":0,)"
      R"("fields":[],"content":null,"created":"c","modified":"m"})");
}

TEST(Note, FileFormMatchesGolden) {
  Note n;
  n.id = "6f1c2b9e-0d3a-4c5e-9f00-1a2b3c4d5e6f";
  n.title = "Mara \"the Quiet\"";
  // The values are chosen to exercise the writer: quotes in the title, a negative sort order, an
  // empty field value and a tab inside the content.
  n.category = NoteCategory::Character;
  n.color = "#ff8800";
  n.tags = {"lead", "pov"};
  n.sort_order = -5;
  n.fields = {{"Role", "Narrator"}, {"Age", ""}};
  // Keys received out of order come back sorted.
  n.content = value_of(
      R"({"type":"doc","content":[{"type":"paragraph","content":[{"type":"text","text":"Tall.\tQuiet."}]}]})");
  n.created = "2026-01-02T03:04:05+00:00";
  n.modified = "2026-01-02T03:04:05.000001+00:00";
  const std::string pretty = note_to_pretty_json(n);
  // The content must come out with its keys sorted, whereas the note's own keys keep the order of
  // the record.
  EXPECT_EQ(pretty, read_fixture("note.golden.json"));

  auto back = note_from_json(pretty);
  ASSERT_TRUE(back.ok()) << back.error();
  EXPECT_EQ(note_to_pretty_json(*back), pretty);

  // The compact form is the pretty one without the layout.
  std::string stripped;
  // The loop removes spaces and line feeds only outside strings; those in a title such as "the
  // Quiet" belong to the value and must stay.
  bool in_string = false;
  for (std::size_t i = 0; i < pretty.size(); ++i) {
    const char c = pretty[i];
    if (in_string) {
      stripped += c;
      // The character after a backslash is copied without being looked at, so an escaped quote
      // does not end the string. For \"the the loop copies the backslash and the quote together
      // and stays inside. Taking the next character is in bounds as long as every string in the
      // text is closed.
      if (c == '\\')
        stripped += pretty[++i];
      else if (c == '"')
        in_string = false;
    } else if (c == '"') {
      in_string = true;
      stripped += c;
    } else if (c != ' ' && c != '\n') {
      stripped += c;
    }
  }
  // Ties the two writers together: they may differ in layout only, not in key order, escaping or
  // number form.
  EXPECT_EQ(note_to_json(n), stripped);
}

TEST(Note, SortedKeysAsWrittenByOthersAreRead) {
  // The keys stand in alphabetical order, unlike the writer's, so reading must not depend on
  // order. The category comes as a one-key object, a field as a list of two, and the unknown zzz
  // is skipped.
  auto n = note_from_json(
      R"({"category":{"scene":null},"color":"","content":{},"created":"c","fields":[["k","v"]],"id":"i",)"
      R"("modified":"m","sortOrder":2147483647,"tags":["a","a"],"title":"t","zzz":[[[]]]})");
  ASSERT_TRUE(n.ok()) << n.error();
  EXPECT_EQ(n->category, NoteCategory::Scene);
  // 2147483647 is 2^31 - 1, the largest i32; the table below refuses the next number up.
  EXPECT_EQ(n->sort_order, 2147483647);
  ASSERT_EQ(n->fields.size(), 1u);
  EXPECT_EQ(n->fields[0].value, "v");
  // Equal tags are both kept; reading does not remove duplicates.
  EXPECT_EQ(n->tags.size(), 2u);
}

// One faulty note text with the complete message expected for it, position included.
struct FaultCase {
  const char* name;
  std::string text;
  std::string error;
};

// Takes its case from the table, so that every faulty text is reported as its own test.
class NoteFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(NoteFaults, AreReportedWithPosition) {
  auto n = note_from_json(GetParam().text);
  ASSERT_FALSE(n.ok()) << GetParam().name;
  EXPECT_EQ(n.error(), GetParam().error) << GetParam().name;
}

// A list of four elements fails with length 7: tags, sortOrder and fields take their defaults, and
// content, the eighth, has none. Nested content has a depth limit: the key and colon end in column
// 11, so the last of 127 brackets is in column 138, and with the note's own brace it is the 128th
// level, which is refused. A wrong scalar is located at its last character, as null in columns 10
// to 13 for the color. The repeated field key is refused though both values are equal.
INSTANTIATE_TEST_SUITE_P(
    Reader, NoteFaults,
    ::testing::Values(
        FaultCase{"no content",
                  R"({"id":"n","title":"t","category":"item","created":"c","modified":"m"})",
                  "missing field `content` at line 1 column 69"},
        FaultCase{"color null", R"({"color":null})",
                  "invalid type: null, expected a string at line 1 column 13"},
        FaultCase{"category capital", R"({"category":"Character"})",
                  "unknown variant `Character`, expected one of `character`, `scene`, `location`, "
                  "`item`, "
                  "`faction`, `event`, `theme`, `custom` at line 1 column 23"},
        FaultCase{"category number", R"({"category":3})", "expected value at line 1 column 13"},
        FaultCase{"sortOrder too big", R"({"sortOrder":2147483648})",
                  "invalid value: integer `2147483648`, expected i32 at line 1 column 23"},
        FaultCase{"sortOrder too small", R"({"sortOrder":-2147483649})",
                  "invalid value: integer `-2147483649`, expected i32 at line 1 column 24"},
        FaultCase{"sortOrder float", R"({"sortOrder":2.0})",
                  "invalid type: floating point `2.0`, expected i32 at line 1 column 16"},
        FaultCase{"tags null", R"({"tags":null})",
                  "invalid type: null, expected a sequence at line 1 column 12"},
        FaultCase{"tag number", R"({"tags":["a",1]})",
                  "invalid type: integer `1`, expected a string at line 1 column 14"},
        FaultCase{"field lacks value", R"({"fields":[{"key":"k"}]})",
                  "missing field `value` at line 1 column 22"},
        FaultCase{"field key twice", R"({"fields":[{"key":"k","key":"k"}]})",
                  "duplicate field `key` at line 1 column 27"},
        FaultCase{
            "field short array", R"({"fields":[["k"]]})",
            "invalid length 1, expected struct NoteField with 2 elements at line 1 column 16"},
        FaultCase{"field string", R"({"fields":["k"]})",
                  "invalid type: string \"k\", expected struct NoteField at line 1 column 14"},
        FaultCase{"Title spelled so", R"({"id":"n","Title":"t"})",
                  "missing field `title` at line 1 column 22"},
        FaultCase{"four elements", R"(["n","t","item",""])",
                  "invalid length 7, expected struct Note with 10 elements at line 1 column 19"},
        FaultCase{"eleven elements", R"(["n","t","item","",[],0,[],null,"c","m",1])",
                  "trailing characters at line 1 column 41"},
        FaultCase{"top level null", "null",
                  "invalid type: null, expected struct Note at line 1 column 4"},
        FaultCase{"content too deep", R"({"content":)" + std::string(127, '['),
                  "recursion limit exceeded at line 1 column 138"},
        // Separators between list elements and members: in a read list, in the
        // record itself, and in a member of an unknown key that is skipped.
        FaultCase{"tags trailing comma", R"({"tags":["x",]})",
                  "trailing comma at line 1 column 14"},
        FaultCase{"tags without comma", R"({"tags":["x" "y"]})",
                  "expected `,` or `]` at line 1 column 14"},
        FaultCase{"tags unclosed", R"({"tags":["x")",
                  "EOF while parsing a list at line 1 column 12"},
        FaultCase{"record trailing comma", R"({"id":"a",})", "trailing comma at line 1 column 11"},
        FaultCase{"record without comma", R"({"id":"a" "title":"b"})",
                  "expected `,` or `}` at line 1 column 11"},
        FaultCase{"record ends after comma", R"({"id":"a",)",
                  "EOF while parsing a value at line 1 column 10"},
        FaultCase{"skipped list trailing comma", R"({"other":[1,]})",
                  "trailing comma at line 1 column 13"},
        FaultCase{"skipped object without comma", R"({"other":{"a":1 "b":2}})",
                  "expected `,` or `}` at line 1 column 17"}));

TEST(Note, ArrayFormOfTenElementsIsRead) {
  // The ten elements follow the order in which the record is written, with content eighth, before
  // the two times.
  auto n = note_from_json(R"(["n","t","item","red",["x"],-5,[["k","v"]],{"type":"doc"},"c","m"])");
  ASSERT_TRUE(n.ok()) << n.error();
  EXPECT_EQ(n->category, NoteCategory::Item);
  EXPECT_EQ(n->sort_order, -5);
  // A note read from a list is written as an object with named keys, its field included.
  EXPECT_EQ(
      note_to_json(*n),
      R"({"id":"n","title":"t","category":"item","color":"red","tags":["x"],"sortOrder":-5,)"
      R"("fields":[{"key":"k","value":"v"}],"content":{"type":"doc"},"created":"c","modified":"m"})");
}

TEST(Note, SummaryIsWrittenInItsOrder) {
  auto n = note_from_json(kMinimalNote);
  ASSERT_TRUE(n.ok());
  // A value other than the default shows that the summary copies the sort order instead of leaving
  // it at 0.
  n->sort_order = -3;
  // The summary leaves out fields, content and created, so a list of notes does not carry their
  // text.
  EXPECT_EQ(
      note_list_to_json({note_summary(*n)}),
      R"([{"id":"n1","title":"Mara","category":"character","color":"","tags":[],"sortOrder":-3,"modified":"m"}])");
  EXPECT_EQ(note_list_to_json({}), "[]");
}

// One argument value for save_note, either accepted or refused with the given message.
struct ArgsCase {
  const char* name;
  const char* json;
  std::string error;  // empty: read
};

TEST(SaveNoteArgs, FromValue) {
  // Faults inside a member come before missing keys, and in key order: with category and title
  // both wrong, category is reported. Missing keys go in record order instead, so title is named
  // before category. Optional keys may be left out of an object, but a list must have all nine
  // elements: seven are refused although the eighth, fields, is optional. Content is required, yet
  // null is accepted for it.
  const ArgsCase cases[] = {
      {"required only", R"({"projectPath":"p","title":"t","category":"event","content":null})", ""},
      {"optionals null",
       R"({"projectPath":"p","id":null,"title":"t","category":{"event":null},"color":null,)"
       R"("tags":null,"sortOrder":null,"fields":null,"content":{}})",
       ""},
      {"array of nine", R"(["p",null,"t","event",null,null,null,null,null])", ""},
      {"no content", R"({"projectPath":"p","title":"t","category":"event"})",
       "missing field `content`"},
      {"no title nor category", R"({"projectPath":"p","content":1})", "missing field `title`"},
      {"category and title wrong", R"({"projectPath":"p","title":5,"category":5,"content":1})",
       "invalid type: integer `5`, expected string or map"},
      {"category empty object", R"({"category":{}})",
       "invalid value: map, expected map with a single key"},
      {"category unknown", R"({"category":"Theme"})",
       "unknown variant `Theme`, expected one of `character`, `scene`, `location`, `item`, "
       "`faction`, `event`, "
       "`theme`, `custom`"},
      {"sortOrder float", R"({"sortOrder":1.5})",
       "invalid type: floating point `1.5`, expected i32"},
      {"tags with number", R"({"tags":[1]})", "invalid type: integer `1`, expected a string"},
      {"seven elements", R"(["p",null,"t","event",null,null,null])",
       "invalid length 7, expected struct SaveNoteArgs with 9 elements"},
      {"ten elements", R"(["p",null,"t","event",null,null,null,null,null,1])",
       "invalid length 10, expected fewer elements in array"},
      {"a string", R"("x")", "invalid type: string \"x\", expected struct SaveNoteArgs"},
      {"field object lacks value", R"({"fields":[{"key":"k"}]})", "missing field `value`"},
  };
  for (const auto& c : cases) {
    auto r = save_note_args_from_value(value_of(c.json));
    if (c.error.empty()) {
      ASSERT_TRUE(r.ok()) << c.name << ": " << r.error();
      // Every accepted case uses the project path "p" and the category event, whichever form it is
      // written in, so these checks hold for them all.
      EXPECT_EQ(r->project_path, "p");
      EXPECT_EQ(r->category, NoteCategory::Event);
      // An optional key given as null must end up the same as one left out: an empty optional, not
      // an empty string or list.
      EXPECT_FALSE(r->id || r->color || r->tags || r->sort_order || r->fields) << c.name;
    } else {
      ASSERT_FALSE(r.ok()) << c.name;
      EXPECT_EQ(r.error(), c.error) << c.name;
    }
  }
}

TEST(SaveNoteArgs, RepeatedKeyInTheCommandTextTakesTheLast) {
  // Parsing into a value keeps only the last of two equal keys, so the argument reader never sees
  // the first title. The same repetition in a note's file text would be reported as a duplicate
  // field.
  auto r = save_note_args_from_value(
      value_of(R"({"projectPath":"p","title":"a","title":"b","category":"item","content":1})"));
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_EQ(r->title, "b");
}

TEST(NoteCategoryArg, FromValue) {
  // The category is read on its own here, as a bare argument rather than as a member of a record.
  EXPECT_EQ(note_category_from_value(value_of(R"("custom")")).value(), NoteCategory::Custom);
  auto bad = note_category_from_value(value_of("3"));
  ASSERT_FALSE(bad.ok());
  // A parsed value gives the type found and the two accepted forms, whereas the file reader says
  // only "expected value" for the same 3.
  EXPECT_EQ(bad.error(), "invalid type: integer `3`, expected string or map");
}

}  // namespace
}  // namespace korvi
