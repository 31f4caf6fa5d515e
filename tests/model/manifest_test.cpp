// The project manifest: defaults, the file and answer forms, and the faults a
// hand-edited or damaged korvi.json can hold.
#include <gtest/gtest.h>

#include "model/manifest.hpp"
#include "support/files.hpp"
#include "support/json_values.hpp"

namespace korvi {
namespace {

using testing::read_fixture;
using testing::value_of;

// Checks how a project manifest is read from text, written back in compact and pretty form, and
// refused with an exact message when it is faulty. This smallest accepted text leaves out every
// key that has a default; later tests read it as it is, append to it or insert into it. A table of
// faulty texts runs through one parameterized test that expects a line and column in each message.
// The last tests read a spine and an entry type from parsed values, where messages carry no
// position.
const char* const kMinimal =
    R"({"version":"1.0","title":"T","author":{"name":"A"},"spine":[],"created":"c","modified":"m"})";

TEST(Manifest, MinimalFileTakesDefaultsAndIsWrittenWhole) {
  auto m = manifest_from_json(kMinimal);
  ASSERT_TRUE(m.ok()) << m.error();
  EXPECT_EQ(m->language, "en");
  EXPECT_EQ(m->theme, "classic");
  EXPECT_EQ(m->subtitle, "");
  EXPECT_EQ(m->trim_size, "");
  EXPECT_EQ(m->author.bio, "");
  EXPECT_FALSE(m->series.has_value());
  // Writing leaves nothing out: keys that were absent on reading appear with their defaults, and a
  // missing series appears as null. The keys follow a fixed order of the record, not the alphabet.
  EXPECT_EQ(
      manifest_to_json(*m),
      R"({"version":"1.0","title":"T","subtitle":"","author":{"name":"A","bio":""},"language":"en",)"
      R"("isbn":"","publisher":"","series":null,"spine":[],"theme":"classic","trimSize":"",)"
      R"("created":"c","modified":"m"})");
}

TEST(Manifest, FileFormMatchesGolden) {
  ProjectManifest m;
  m.version = "1.0";
  m.title = "The \"Long\" Road";
  m.author = {"Ann Écrivain", ""};
  // The two entries use different types so that both spellings, front-matter and chapter, pass
  // through the file form.
  m.spine = {{SpineEntryType::FrontMatter, "title-page", "Title Page"},
             {SpineEntryType::Chapter, "01-chapter-one", "Chapter One"}};
  m.created = m.modified = "2026-01-02T03:04:05.123+00:00";
  // The comparison is of the whole text, so indentation, line ends and escaping count as well as
  // the values.
  EXPECT_EQ(manifest_to_pretty_json(m), read_fixture("manifest.golden.json"));
  auto back = manifest_from_json(read_fixture("manifest.golden.json"));
  ASSERT_TRUE(back.ok()) << back.error();
  // Reading and writing again must give the same text, which shows that no field is lost or
  // altered on the way.
  EXPECT_EQ(manifest_to_pretty_json(*back), manifest_to_pretty_json(m));
}

TEST(Manifest, FaultsInAFileNameTheirLine) {
  std::string text = read_fixture("manifest.golden.json");
  const std::string theme = "\"theme\": \"classic\"";
  // The searched text must occur in the fixture exactly as spelled, space included; otherwise find
  // gives npos and replace throws std::out_of_range.
  text.replace(text.find(theme), theme.size(), "\"theme\": 5");
  auto m = manifest_from_json(text);
  ASSERT_FALSE(m.ok());
  // The column follows from the layout: two spaces, the seven characters of the quoted key, a
  // colon and a space put the 5 in column 12.
  EXPECT_EQ(m.error(), "invalid type: integer `5`, expected a string at line 25 column 12");
}

TEST(Manifest, SeriesAndUnknownKeysRoundTrip) {
  // Unknown keys stand at every level here: x in the author, z in the series, extra in the spine
  // entry and Title at the top. Title differs from title only in its capital and still counts as
  // unknown. The empty version is accepted, since a required key has to be present, not filled.
  auto m = manifest_from_json(
      R"({"version":"","title":"T","author":{"name":"A","x":[1,{"y":2}]},"series":{"name":"S","z":true},)"
      R"("spine":[{"type":{"chapter":null},"file":"f","title":"t","extra":{}}],"created":"c","modified":"m",)"
      R"("Title":"skipped"})");
  ASSERT_TRUE(m.ok()) << m.error();
  ASSERT_TRUE(m->series.has_value());
  // A series object may leave out its number; it is then absent rather than 0 and is written as
  // null.
  EXPECT_FALSE(m->series->number.has_value());
  const std::string out = manifest_to_json(*m);
  EXPECT_NE(out.find(R"("series":{"name":"S","number":null})"), std::string::npos) << out;
  // The one-key object form of the type is accepted on reading, but the plain string is what gets
  // written.
  EXPECT_NE(out.find(R"("spine":[{"type":"chapter","file":"f","title":"t"}])"), std::string::npos)
      << out;
  // Unknown keys are accepted and then dropped, so loading and saving a file does not keep them.
  EXPECT_EQ(out.find("extra"), std::string::npos);
  EXPECT_EQ(out.find("skipped"), std::string::npos);
}

// One faulty text with the complete message it must give. The name is only shown when a check
// fails.
struct FaultCase {
  const char* name;
  std::string text;
  std::string error;
};

// The fixture adds no state of its own; it exists so that each table entry runs as a separate
// test.
class ManifestFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(ManifestFaults, AreReportedWithPosition) {
  auto m = manifest_from_json(GetParam().text);
  // Stops here if the text was read after all, since there would be no error to compare.
  ASSERT_FALSE(m.ok()) << GetParam().name;
  EXPECT_EQ(m.error(), GetParam().error) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Reader, ManifestFaults,
    ::testing::Values(
        FaultCase{"empty object", "{}", "missing field `version` at line 1 column 2"},
        FaultCase{"empty text", "", "EOF while parsing a value at line 1 column 0"},
        FaultCase{"byte-order mark", "\xEF\xBB\xBF{}", "expected value at line 1 column 1"},
        FaultCase{"a number", " 12",
                  "invalid type: integer `12`, expected struct ProjectManifest at line 1 column 3"},
        FaultCase{"a string", "\"x\"",
                  "invalid type: string \"x\", expected struct ProjectManifest at line 1 column 3"},
        FaultCase{
            "no spine",
            R"({"version":"1","title":"T","author":{"name":"A"},"created":"c","modified":"m"})",
            "missing field `spine` at line 1 column 78"},
        FaultCase{"no title nor modified",
                  R"({"version":"1","author":{"name":"A"},"spine":[],"created":"c"})",
                  "missing field `title` at line 1 column 62"},
        FaultCase{"title twice", "{\"title\":\"a\",\n\"title\":\"a\"}",
                  "duplicate field `title` at line 2 column 7"},
        FaultCase{"Title only", R"({"version":"1","Title":"T"})",
                  "missing field `title` at line 1 column 27"},
        FaultCase{"subtitle null", R"({"subtitle":null})",
                  "invalid type: null, expected a string at line 1 column 16"},
        FaultCase{"spine object", R"({"spine":{}})",
                  "invalid type: map, expected a sequence at line 1 column 10"},
        FaultCase{"author string", R"({"author":"A"})",
                  "invalid type: string \"A\", expected struct Author at line 1 column 13"},
        FaultCase{"author empty array", R"({"author":[]})",
                  "invalid length 0, expected struct Author with 2 elements at line 1 column 12"},
        FaultCase{"author three elements", R"({"author":["a","b","c"]})",
                  "trailing characters at line 1 column 20"},
        FaultCase{"series number", R"({"series":{"name":"S","number":-1}})",
                  "invalid value: integer `-1`, expected u32 at line 1 column 33"},
        FaultCase{"series number too big", R"({"series":{"name":"S","number":4294967296}})",
                  "invalid value: integer `4294967296`, expected u32 at line 1 column 41"},
        FaultCase{"series number float", R"({"series":{"name":"S","number":2.0}})",
                  "invalid type: floating point `2.0`, expected u32 at line 1 column 34"},
        FaultCase{"series number 2.5", R"({"series":{"name":"S","number":2.5}})",
                  "invalid type: floating point `2.5`, expected u32 at line 1 column 34"},
        FaultCase{"series short array", R"({"series":["S"]})",
                  "invalid length 1, expected struct Series with 2 elements at line 1 column 15"},
        FaultCase{"series true", R"({"series":true})",
                  "invalid type: boolean `true`, expected struct Series at line 1 column 14"},
        FaultCase{"entry type capital", R"({"spine":[{"type":"Chapter"}]})",
                  "unknown variant `Chapter`, expected one of `front-matter`, `chapter`, "
                  "`back-matter` at line 1 column 27"},
        FaultCase{"entry type blank", R"({"spine":[{"type":" chapter"}]})",
                  "unknown variant ` chapter`, expected one of `front-matter`, `chapter`, "
                  "`back-matter` at line 1 column 28"},
        FaultCase{"entry type number", R"({"spine":[{"type":3}]})",
                  "expected value at line 1 column 19"},
        FaultCase{"entry type null", R"({"spine":[{"type":null}]})",
                  "expected value at line 1 column 19"},
        FaultCase{"entry type object value", R"({"spine":[{"type":{"chapter":1}}]})",
                  "invalid type: integer `1`, expected unit at line 1 column 30"},
        FaultCase{"entry type two keys", R"({"spine":[{"type":{"chapter":null,"x":null}}]})",
                  "expected value at line 1 column 34"},
        FaultCase{"entry type empty object", R"({"spine":[{"type":{}}]})",
                  "expected value at line 1 column 20"},
        FaultCase{"entry type key not string", R"({"spine":[{"type":{7:null}}]})",
                  "invalid type: integer `7`, expected variant identifier at line 1 column 20"},
        FaultCase{"entry lacks all", R"({"spine":[{}]})",
                  "missing field `type` at line 1 column 12"},
        FaultCase{
            "entry short array", R"({"spine":[["chapter","f"]]})",
            "invalid length 2, expected struct SpineEntry with 3 elements at line 1 column 25"},
        FaultCase{"short array form", R"(["1","T","",{"name":"A"}])",
                  "invalid length 8, expected struct ProjectManifest with 13 elements at line 1 "
                  "column 25"},
        FaultCase{"trailing text", std::string(kMinimal) + " x",
                  "trailing characters at line 1 column 93"},
        FaultCase{"malformed unknown value", R"({"other":[1,}})",
                  "expected value at line 1 column 13"}));

TEST(Manifest, ArrayFormIsRead) {
  // A list gives the thirteen fields by position, in the order in which they are written. The
  // nested author, series and spine entry may be lists as well.
  auto m = manifest_from_json(
      R"(["1.0","T","S",["A","B"],"fr","isbn","P",["S",3],[["chapter","f","t"]],"modern","pocket","c","m"])");
  ASSERT_TRUE(m.ok()) << m.error();
  EXPECT_EQ(m->author.bio, "B");
  // Both optionals are tested before the number is read, because dereferencing an empty one is
  // undefined.
  ASSERT_TRUE(m->series && m->series->number);
  EXPECT_EQ(*m->series->number, 3u);
  EXPECT_EQ(m->trim_size, "pocket");
  // The author list with one element passes, as bio has a default. The reading fails only at the
  // fourteenth element, the 1 in column 72.
  auto too_long = manifest_from_json(
      R"(["1.0","T","S",["A"],"fr","isbn","P",null,[],"modern","pocket","c","m",1])");
  ASSERT_FALSE(too_long.ok());
  EXPECT_EQ(too_long.error(), "trailing characters at line 1 column 72");
}

TEST(Manifest, NumberLimitsOfSeries) {
  auto m = manifest_from_json(
      R"({"version":"1","title":"T","author":{"name":"A"},"series":{"name":"S","number":4294967295},"spine":[],"created":"c","modified":"m"})");
  ASSERT_TRUE(m.ok()) << m.error();
  // 4294967295 is 2^32 - 1, the largest number accepted; the fault table has the next one,
  // 4294967296, refused.
  EXPECT_EQ(*m->series->number, 4294967295u);
}

TEST(Manifest, DeeplyNestedUnknownValueIsSkipped) {
  // Skipping 100000 nested lists must neither run into a depth limit nor use up the call stack
  // with one call per level.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  std::string text = kMinimal;
  // Position 1 is just after the opening brace, so the junk comes before every known key and has
  // to be passed to reach them.
  text.insert(1, "\"junk\":" + deep + ",");
  auto m = manifest_from_json(text);
  ASSERT_TRUE(m.ok()) << m.error();
  EXPECT_EQ(m->title, "T");
}

// One JSON text for a reader of parsed values. Unlike the messages for file text, the expected
// ones here have no line and column.
struct ValueCase {
  const char* name;
  const char* json;
  std::string error;  // empty: read
};

TEST(Spine, FromValue) {
  // A parsed object hands over its members in key order, so with both type and file wrong, the
  // fault of file is reported although type was written first. A list of the wrong length has two
  // messages: four elements are too many, two are too few for the three fields.
  const ValueCase cases[] = {
      {"array element", R"([["chapter","f","t"]])", ""},
      {"object element, one-key type", R"([{"type":{"chapter":null},"file":"f","title":"t"}])", ""},
      {"string element", R"(["x"])", "invalid type: string \"x\", expected struct SpineEntry"},
      {"object", R"({})", "invalid type: map, expected a sequence"},
      {"four strings", R"([["chapter","f","t","x"]])",
       "invalid length 4, expected fewer elements in array"},
      {"two strings", R"([["chapter","f"]])",
       "invalid length 2, expected struct SpineEntry with 3 elements"},
      {"null title", R"([{"type":"chapter","file":"f","title":null}])",
       "invalid type: null, expected a string"},
      {"faults in key order", R"([{"type":"x","file":1}])",
       "invalid type: integer `1`, expected a string"},
      {"missing file", R"([{"type":"chapter","title":"t"}])", "missing field `file`"},
  };
  for (const auto& c : cases) {
    auto r = spine_from_value(value_of(c.json));
    if (c.error.empty()) {
      ASSERT_TRUE(r.ok()) << c.name << ": " << r.error();
      ASSERT_EQ(r->size(), 1u);
      EXPECT_EQ((*r)[0].type, SpineEntryType::Chapter);
      // Both accepted cases describe the same entry, so one expected text serves them all, and the
      // writer always uses the object form.
      EXPECT_EQ(to_compact_json(*r), R"([{"type":"chapter","file":"f","title":"t"}])");
    } else {
      ASSERT_FALSE(r.ok()) << c.name;
      EXPECT_EQ(r.error(), c.error) << c.name;
    }
  }
}

TEST(SpineEntryTypeArg, FromValue) {
  // An entry type is a string or an object with exactly one key whose value is null. Zero or two
  // keys give the same message, because only the count is wrong, and capitals are not folded.
  const ValueCase cases[] = {
      {"string", R"("front-matter")", ""},
      {"object form", R"({"back-matter":null})", ""},
      {"capitals", R"("Front-Matter")",
       "unknown variant `Front-Matter`, expected one of `front-matter`, `chapter`, `back-matter`"},
      {"empty object", R"({})", "invalid value: map, expected map with a single key"},
      {"two keys", R"({"chapter":null,"back-matter":null})",
       "invalid value: map, expected map with a single key"},
      {"number", R"(3)", "invalid type: integer `3`, expected string or map"},
      {"null", R"(null)", "invalid type: null, expected string or map"},
      {"value not null", R"({"chapter":"x"})", "invalid type: string \"x\", expected unit"},
  };
  for (const auto& c : cases) {
    auto r = spine_entry_type_from_value(value_of(c.json));
    if (c.error.empty()) {
      // Only success is checked here, not which entry type came out.
      EXPECT_TRUE(r.ok()) << c.name << ": " << r.error();
    } else {
      ASSERT_FALSE(r.ok()) << c.name;
      EXPECT_EQ(r.error(), c.error) << c.name;
    }
  }
}

}  // namespace
}  // namespace korvi
