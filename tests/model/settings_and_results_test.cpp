// The LLM settings, the saved AI results and the metadata update argument.
#include <gtest/gtest.h>

#include "model/ai_results.hpp"
#include "model/llm_config.hpp"
#include "model/metadata_args.hpp"
#include "support/files.hpp"
#include "support/json_values.hpp"

namespace korvi {
namespace {

using testing::value_of;

// Feeds JSON to the readers and compares values and error messages exactly. LlmConfig and
// AiResults each have a reader for text, whose messages end in a line and column, and one for a
// parsed value, whose messages carry no position; the metadata argument is read from a value only.
// The two kinds differ in strictness, so an input refused by one may pass the other. Written
// output is compared byte for byte, which makes key order and indentation part of what callers can
// rely on.
TEST(LlmConfig, DefaultSettingsFileIsSevenLines) {
  EXPECT_EQ(llm_config_to_pretty_json(default_llm_config()),
            "{\n  \"provider\": \"openai\",\n  \"apiKey\": \"\",\n  \"model\": \"gpt-4o-mini\",\n"
            "  \"baseUrl\": \"\",\n  \"maxTokens\": 2048\n}");
  EXPECT_EQ(
      llm_config_to_json(default_llm_config()),
      R"({"provider":"openai","apiKey":"","model":"gpt-4o-mini","baseUrl":"","maxTokens":2048})");
}

TEST(LlmConfig, FileReading) {
  // The unknown key "x" is ignored, and the two absent keys take their defaults, "" and 2048.
  auto c = llm_config_from_json(R"({"provider":"custom","apiKey":"","model":"llama3","x":1})");
  ASSERT_TRUE(c.ok()) << c.error();
  EXPECT_EQ(c->provider, LlmProvider::Custom);
  EXPECT_EQ(c->base_url, "");
  EXPECT_EQ(c->max_tokens, 2048u);

  struct Case {
    const char* text;
    std::string error;
  };
  // The column is that of the last character consumed when the fault is noticed. In the first case
  // the value "OpenAI" fills columns 13 to 20, so 20 is its closing quote. A repeated key is
  // reported at the end of the second key, before its value is read, and a missing field only at
  // the closing brace.
  const Case faults[] = {
      {R"({"provider":"OpenAI"})",
       "unknown variant `OpenAI`, expected one of `openai`, `anthropic`, `custom` at line 1 column "
       "20"},
      {R"({"maxTokens":4096.0})",
       "invalid type: floating point `4096.0`, expected u32 at line 1 column 19"},
      {R"({"maxTokens":"4096"})",
       "invalid type: string \"4096\", expected u32 at line 1 column 19"},
      {R"({"maxTokens":-1})", "invalid value: integer `-1`, expected u32 at line 1 column 15"},
      {R"({"baseUrl":null})", "invalid type: null, expected a string at line 1 column 15"},
      {R"({"model":"a","model":"a"})", "duplicate field `model` at line 1 column 20"},
      {R"({"provider":"openai","model":"m"})", "missing field `apiKey` at line 1 column 33"},
      {R"(["openai",""])",
       "invalid length 2, expected struct LlmConfig with 5 elements at line 1 column 13"},
      {R"(["openai","","m",""," ",1])",
       "invalid type: string \" \", expected u32 at line 1 column 23"},
      {R"(["openai","","m","",1,2])", "trailing characters at line 1 column 23"},
  };
  // Each text has to fail with its whole message, position included; the text itself is printed to
  // show which case broke.
  for (const auto& f : faults) {
    auto r = llm_config_from_json(f.text);
    ASSERT_FALSE(r.ok()) << f.text;
    EXPECT_EQ(r.error(), f.error) << f.text;
  }
}

TEST(LlmConfig, ArgumentReading) {
  // An array gives the fields by position and may stop after the third; the last two then take
  // their defaults.
  auto three = llm_config_from_value(value_of(R"(["anthropic","k","m"])"));
  ASSERT_TRUE(three.ok()) << three.error();
  EXPECT_EQ(three->provider, LlmProvider::Anthropic);
  EXPECT_EQ(three->max_tokens, 2048u);
  // Two things the value form allows: an enum written as an object with one key and null, and a
  // repeated key, where the last one wins. The text reader reports the repeated key as a
  // duplicate.
  auto repeated = llm_config_from_value(
      value_of(R"({"provider":{"openai":null},"apiKey":"k","model":"a","model":"b"})"));
  ASSERT_TRUE(repeated.ok()) << repeated.error();
  EXPECT_EQ(repeated->model, "b");
  // The value reader knows the array's full length and names it, while the text reader stops at
  // the sixth element and calls it trailing characters.
  auto six = llm_config_from_value(value_of(R"(["openai","","m","",1,2])"));
  ASSERT_FALSE(six.ok());
  EXPECT_EQ(six.error(), "invalid length 6, expected fewer elements in array");
  auto null = llm_config_from_value(value_of("null"));
  ASSERT_FALSE(null.ok());
  EXPECT_EQ(null.error(), "invalid type: null, expected struct LlmConfig");
}

TEST(AiResults, LeavesOutWhatIsNone) {
  // With nothing set, the indented form is also a bare "{}", with no line break inside.
  AiResults empty;
  EXPECT_EQ(ai_results_to_json(empty), "{}");
  EXPECT_EQ(ai_results_to_pretty_json(empty), "{}");
  AiResults r;
  r.themes = "loss";
  // Set after themes but written before it: the output follows a fixed key order. The empty model
  // inside the saved result is still written, since only absent top-level results are left out.
  r.blurb = SavedResult{"B", "t", ""};
  EXPECT_EQ(ai_results_to_json(r),
            R"({"blurb":{"content":"B","generatedAt":"t","model":""},"themes":"loss"})");
  EXPECT_EQ(ai_results_to_pretty_json(r),
            "{\n  \"blurb\": {\n    \"content\": \"B\",\n    \"generatedAt\": \"t\",\n    "
            "\"model\": \"\"\n  },\n"
            "  \"themes\": \"loss\"\n}");
  // An empty string is a value and not an absence, so the key stays.
  AiResults genre_only;
  genre_only.genre = "";
  EXPECT_EQ(ai_results_to_json(genre_only), R"({"genre":""})");
}

TEST(AiResults, FileReading) {
  // Mixes the accepted forms: null for none, a saved result as an array of three, unknown keys at
  // both levels, and a generatedAt that is no time at all.
  auto r = ai_results_from_json(
      R"({"themes":"t","blurb":null,"timeline":["[]","g","m"],"extra":{"a":[]},"keywords":{"content":"k","generatedAt":"any text","model":"m","x":1}})");
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_FALSE(r->blurb);
  ASSERT_TRUE(r->timeline);
  EXPECT_EQ(r->timeline->content, "[]");
  // Writing the result back shows what was kept: the unknown keys and the null are gone, the array
  // has become an object, and themes has moved from first to last.
  EXPECT_EQ(
      ai_results_to_json(*r),
      R"({"keywords":{"content":"k","generatedAt":"any text","model":"m"},"timeline":{"content":"[]","generatedAt":"g","model":"m"},"themes":"t"})");

  struct Case {
    const char* text;
    std::string error;
  };
  // AiResults has ten positions. In the array of eleven nulls, the opening bracket and ten "null,"
  // groups of five characters fill columns 1 to 51, so the eleventh starts at 52, where the error
  // points. For an object nested under a key, a missing field is reported at the inner closing
  // brace, here column 42.
  const Case faults[] = {
      {R"({"blurb":{"content":"c","generatedAt":"g"}})",
       "missing field `model` at line 1 column 42"},
      {R"({"genre":5})", "invalid type: integer `5`, expected a string at line 1 column 10"},
      {R"({"genre":"a","genre":"a"})", "duplicate field `genre` at line 1 column 20"},
      {R"({"blurb":"x"})",
       "invalid type: string \"x\", expected struct SavedResult at line 1 column 12"},
      {R"({"comps":["c","g"]})",
       "invalid length 2, expected struct SavedResult with 3 elements at line 1 column 18"},
      {R"({"comps":["c","g","m","x"]})", "trailing characters at line 1 column 23"},
      {R"([null,null,null,null,null,null,null,null,null,null,null])",
       "trailing characters at line 1 column 52"},
      {"", "EOF while parsing a value at line 1 column 0"},
  };
  for (const auto& f : faults) {
    auto bad = ai_results_from_json(f.text);
    ASSERT_FALSE(bad.ok()) << f.text;
    EXPECT_EQ(bad.error(), f.error) << f.text;
  }
}

TEST(AiResults, ArgumentReading) {
  // No position is required here, so an empty array reads as no results at all. The metadata
  // argument further down refuses the same input.
  auto empty = ai_results_from_value(value_of("[]"));
  ASSERT_TRUE(empty.ok());
  EXPECT_EQ(ai_results_to_json(*empty), "{}");
  // Position 0 is blurb and position 1 is keywords; the positions after the end of the array are
  // none.
  auto second =
      ai_results_from_value(value_of(R"([null,{"content":"k","generatedAt":"g","model":"m"}])"));
  ASSERT_TRUE(second.ok()) << second.error();
  EXPECT_FALSE(second->blurb);
  EXPECT_TRUE(second->keywords);

  struct Case {
    const char* json;
    std::string error;
  };
  // A fault inside a saved result is reported in terms of SavedResult and does not name the key
  // that held it, so "blurb" never appears in these messages.
  const Case faults[] = {
      {R"([null,null,null,null,null,null,null,null,null,null,null])",
       "invalid length 11, expected fewer elements in array"},
      {R"("x")", "invalid type: string \"x\", expected struct AiResults"},
      {R"(7)", "invalid type: integer `7`, expected struct AiResults"},
      {R"({"blurb":"x"})", "invalid type: string \"x\", expected struct SavedResult"},
      {R"({"blurb":["c","g","m","x"]})", "invalid length 4, expected fewer elements in array"},
      {R"({"blurb":["c","g"]})", "invalid length 2, expected struct SavedResult with 3 elements"},
      {R"({"blurb":{"content":null,"generatedAt":"g","model":"m"}})",
       "invalid type: null, expected a string"},
  };
  for (const auto& f : faults) {
    auto bad = ai_results_from_value(value_of(f.json));
    ASSERT_FALSE(bad.ok()) << f.json;
    EXPECT_EQ(bad.error(), f.error) << f.json;
  }
}

TEST(UpdateProjectMetadataArgs, FromValue) {
  // Keys match by case: "Title" is unknown and ignored, so title stays none.
  auto theme = update_project_metadata_args_from_value(
      value_of(R"({"projectPath":"p","theme":"modern","Title":"x"})"));
  ASSERT_TRUE(theme.ok()) << theme.error();
  EXPECT_EQ(theme->theme, "modern");
  // The optionals are tested for presence, not content, so even an empty string in one of them
  // would fail this.
  EXPECT_FALSE(theme->title || theme->subtitle || theme->author_name || theme->author_bio ||
               theme->language || theme->isbn || theme->publisher || theme->trim_size);
  // An empty string arrives as a set value, while null arrives as none, the same as an absent key.
  // A caller can therefore tell "make it empty" from "not given".
  auto cleared = update_project_metadata_args_from_value(
      value_of(R"({"projectPath":"p","title":"","subtitle":null})"));
  ASSERT_TRUE(cleared.ok());
  EXPECT_EQ(cleared->title, std::optional<std::string>(""));
  EXPECT_FALSE(cleared->subtitle);
  // theme is the ninth of ten positions, so seven nulls stand between it and the path.
  auto array = update_project_metadata_args_from_value(
      value_of(R"(["p",null,null,null,null,null,null,null,"modern",null])"));
  ASSERT_TRUE(array.ok()) << array.error();
  EXPECT_EQ(array->theme, "modern");

  struct Case {
    const char* json;
    std::string error;
  };
  // A wrong type is reported before a missing field: {"title":5} lacks projectPath too, yet the
  // message is about the 5. A null projectPath counts as present with the wrong type. Unlike
  // LlmConfig, the array form has to give all ten elements, even where the trailing ones would be
  // null.
  const Case faults[] = {
      {R"({"title":5})", "invalid type: integer `5`, expected a string"},
      {R"({"projectPath":"p","title":true})", "invalid type: boolean `true`, expected a string"},
      {R"({"title":"t"})", "missing field `projectPath`"},
      {R"({"projectPath":null})", "invalid type: null, expected a string"},
      {R"({"projectPath":"p","isbn":7,"title":5})", "invalid type: integer `7`, expected a string"},
      {R"(["p",null,null,null,null,null,null,null,null])",
       "invalid length 9, expected struct UpdateProjectMetadataArgs with 10 elements"},
      {R"(["p",null,null,null,null,null,null,null,null,null,null])",
       "invalid length 11, expected fewer elements in array"},
      {R"([])", "invalid length 0, expected struct UpdateProjectMetadataArgs with 10 elements"},
      {R"(null)", "invalid type: null, expected struct UpdateProjectMetadataArgs"},
      {R"(2.5)", "invalid type: floating point `2.5`, expected struct UpdateProjectMetadataArgs"},
  };
  // The messages are compared whole, so a position added to the value reader's errors would fail
  // every case here.
  for (const auto& f : faults) {
    auto bad = update_project_metadata_args_from_value(value_of(f.json));
    ASSERT_FALSE(bad.ok()) << f.json;
    EXPECT_EQ(bad.error(), f.error) << f.json;
  }
}

}  // namespace
}  // namespace korvi
