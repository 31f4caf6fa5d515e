// The export reads and writes through the file module and keeps its own
// prefixes in front of the module's texts.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "export/export_frame.hpp"
#include "export_test_support.hpp"
#include "support/file_size_limit.hpp"
#include "support/results.hpp"

namespace korvi::exporter {
namespace {

namespace fs = std::filesystem;
using testing::ExportTest;
using testing::manifest_json;
using testing::read_text;
using testing::write_text;

class ExportFileErrors : public ExportTest {};

constexpr std::string_view k_spine =
    R"([{"type":"chapter","file":"01-arrival","title":"Arrival"}])";
constexpr std::string_view k_chapter =
    R"({"type":"doc","content":[{"type":"paragraph","content":[{"type":"text","text":"The cat."}]}]})";

using korvi::testing::error_of;

TEST_F(ExportFileErrors, EachReadAndWriteKeepsItsPrefix) {
  const fs::path project = make_project("book", manifest_json("Book", "Ann", k_spine),
                                        {{"chapters/01-arrival", k_chapter}});
  // A first export of each kind loads what the export keeps for the whole
  // run (the fonts), so that the limits below meet only the output file.
  ASSERT_TRUE(export_epub(project.string(), std::nullopt).ok());
  ASSERT_TRUE(export_pdf(project.string(), std::nullopt).ok());
  const std::string epub = (root_ / "out.epub").string();
  const std::string pdf = (root_ / "out.pdf").string();

  {
    korvi::testing::FileSizeLimit limit(512);
    EXPECT_EQ(error_of(export_epub(project.string(), epub)),
              "Failed to generate EPUB: File too large");
    EXPECT_EQ(error_of(export_pdf(project.string(), pdf)), "Failed to render PDF: File too large");
  }
  EXPECT_FALSE(fs::exists(epub));
  EXPECT_FALSE(fs::exists(pdf));

  for (const std::string& out : {epub, pdf}) {
    write_text(out, "kept");
    fs::permissions(out, static_cast<fs::perms>(0444));
  }
  EXPECT_EQ(error_of(export_epub(project.string(), epub)),
            "Failed to create output file: the file is read-only");
  EXPECT_EQ(error_of(export_pdf(project.string(), pdf)),
            "Failed to render PDF: the file is read-only");
  EXPECT_EQ(read_text(epub), "kept");

  // Files inside the project are not followed out of it.
  write_text(root_ / "secret.json", k_chapter);
  fs::remove(project / "chapters" / "01-arrival.json");
  fs::create_symlink(root_ / "secret.json", project / "chapters" / "01-arrival.json");
  const std::string refused =
      "Failed to read 01-arrival: the file is a symbolic link, which is not followed";
  EXPECT_EQ(error_of(export_epub(project.string(), std::nullopt)), refused);
  EXPECT_EQ(error_of(export_pdf(project.string(), std::nullopt)), refused);
}

}  // namespace
}  // namespace korvi::exporter
