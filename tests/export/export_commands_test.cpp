// The export as the page reaches it: through the command table.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "commands/dispatch.hpp"
#include "export_test_support.hpp"

namespace korvi::exporter::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using ::testing::StartsWith;

// The callback writes into a local by reference, so this works for commands that answer before
// invoke returns. A later answer would be written to a dead variable, and the caller would see the
// default one.
commands::Answer call(std::string_view name, std::string_view args) {
  commands::Answer answer;
  commands::invoke(
      name, parse(args), [&](commands::Answer a) { answer = std::move(a); }, nullptr);
  return answer;
}

class ExportCommandsTest : public ExportTest {};

TEST_F(ExportCommandsTest, AnswerTheResultOfAnExport) {
  const fs::path project = make_project(
      "p", manifest_json("Night", "Ann", R"([{"type":"chapter","file":"one","title":"One"}])"));
  const std::string args = "{\"projectPath\":\"" + project.string() + "\"}";
  for (std::string_view format : {"epub", "pdf"}) {
    // The answer is compared as a whole string, which pins the order of the fields and the lack of
    // spaces. The chapter has no file, yet chapterCount is 1.
    const commands::Answer answer = call("export_" + std::string(format), args);
    ASSERT_TRUE(answer.ok) << answer.json;
    const std::string path = (project / "exports" / ("night." + std::string(format))).string();
    EXPECT_EQ(answer.json, "{\"path\":\"" + path + "\",\"format\":\"" + std::string(format) +
                               "\",\"sizeBytes\":" + std::to_string(fs::file_size(path)) +
                               ",\"chapterCount\":1,\"missingCharacters\":[]}");
  }
  const commands::Answer relative =
      call("export_pdf", "{\"projectPath\":\"" + project.string() + "\",\"outputPath\":\"x.pdf\"}");
  EXPECT_FALSE(relative.ok);
  // An error is JSON as well, a bare string, hence the escaped quotes around the text.
  EXPECT_EQ(relative.json, "\"Output path must be absolute: x.pdf\"");
  // A null output path means the default place.
  EXPECT_TRUE(
      call("export_epub", "{\"projectPath\":\"" + project.string() + "\",\"outputPath\":null}").ok);
  // The project path is required; without it the command answers with a failure.
  EXPECT_FALSE(call("export_epub", "{}").ok);
}

TEST_F(ExportCommandsTest, AnswerTheCatalogues) {
  const commands::Answer formats = call("get_export_formats", "{}");
  ASSERT_TRUE(formats.ok);
  EXPECT_THAT(formats.json, StartsWith("[{\"id\":\"epub\",\"name\":\"EPUB\","));
  const commands::Answer themes = call("list_export_themes", "{}");
  ASSERT_TRUE(themes.ok);
  // The closing bracket in the expected text pins book-club as the last theme in the list.
  EXPECT_THAT(themes.json, HasSubstr("{\"id\":\"book-club\",\"label\":\"Book Club\"}]"));
  // An argument the command does not know must not make it fail.
  const commands::Answer trims = call("list_trim_sizes", "{\"ignored\":1}");
  ASSERT_TRUE(trims.ok);
  EXPECT_THAT(trims.json,
              StartsWith("[{\"id\":\"pocket\",\"label\":\"Pocket (5\\\" \u00d7 8\\\")\"}"));
}

}  // namespace
}  // namespace korvi::exporter::testing
