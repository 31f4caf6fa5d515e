// PDF exports of books in different themes running at once, as background
// commands may: every export lays out and draws on threads of its own, and
// the faces of all five families are in use together, more than the font
// engine keeps open at a time.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <thread>
#include <vector>

#include "export/export_frame.hpp"
#include "export_test_support.hpp"

namespace korvi::exporter::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

class PdfConcurrentExportTest : public ExportTest {};

TEST_F(PdfConcurrentExportTest, BooksInEveryThemeExportAtOnceAndEachIsWhole) {
  constexpr std::array<std::string_view, 5> themes{"classic", "literary", "modern", "manuscript",
                                                   "book-club"};
  // Several chapters, so that every export draws on several threads, with
  // each face of the family in them.
  constexpr std::string_view chapter =
      R"({"type":"doc","content":[{"type":"paragraph","content":[{"type":"text","text":"Plain, "},{"type":"text","marks":[{"type":"bold"}],"text":"bold"}]},
        {"type":"paragraph","content":[{"type":"text","marks":[{"type":"italic"}],"text":"All italic"}]},
        {"type":"paragraph","content":[{"type":"text","marks":[{"type":"italic"},{"type":"bold"}],"text":"Both at once"}]},
        {"type":"paragraph","content":[{"type":"text","text":"Box \u2500 and \u0416"}]}]})";
  const std::string spine =
      R"([{"type":"chapter","file":"one","title":"One"},{"type":"chapter","file":"two","title":"Two"},
      {"type":"chapter","file":"three","title":"Three"},{"type":"chapter","file":"four","title":"Four"}])";
  std::vector<fs::path> projects;
  for (std::string_view theme : themes) {
    projects.push_back(make_project(
        std::string("theme-") + std::string(theme),
        manifest_json("At Once", "Ann Author", spine, ",\"theme\":\"" + std::string(theme) + "\""),
        {{"chapters/one", chapter},
         {"chapters/two", chapter},
         {"chapters/three", chapter},
         {"chapters/four", chapter}}));
  }

  constexpr int rounds = 2;
  std::vector<std::string> errors(projects.size() * rounds);
  {
    std::vector<std::jthread> exports;
    for (std::size_t i = 0; i < errors.size(); ++i) {
      exports.emplace_back([&, i] {
        const fs::path& project = projects[i % projects.size()];
        const fs::path output = project / ("round-" + std::to_string(i) + ".pdf");
        auto result = export_pdf(project.string(), output.string());
        if (!result) errors[i] = result.error();
      });
    }
  }
  for (std::size_t i = 0; i < errors.size(); ++i) {
    SCOPED_TRACE(std::string(themes[i % themes.size()]));
    ASSERT_EQ(errors[i], "");
    const fs::path output = projects[i % projects.size()] / ("round-" + std::to_string(i) + ".pdf");
    EXPECT_THAT(read_text(output), StartsWith("%PDF-"));
  }
  // The last book of each theme reads back whole.
  for (std::size_t i = errors.size() - projects.size(); i < errors.size(); ++i) {
    const fs::path output = projects[i % projects.size()] / ("round-" + std::to_string(i) + ".pdf");
    const CommandOutput text = run_command("pdftotext -enc UTF-8 " + shell_quoted(output) + " -");
    EXPECT_EQ(text.status, 0) << text.output;
    EXPECT_THAT(text.output, HasSubstr("Both at once"));
  }
}

}  // namespace
}  // namespace korvi::exporter::testing
