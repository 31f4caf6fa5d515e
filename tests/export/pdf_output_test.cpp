// The printed PDF read back with poppler's tools: the author's words exactly
// as written, inline emphasis in its own faces, each title once, black text,
// text without a glyph, unreadable sections and very long paragraphs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include "export/export_frame.hpp"
#include "export_test_support.hpp"

namespace korvi::exporter::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Every run of white space as one space, trimmed.
std::string squeezed(const std::string& text) {
  std::string out;
  bool space = false;
  for (char c : text) {
    if (c == ' ' || c == '\n' || c == '\t' || c == '\f' || c == '\r') {
      space = !out.empty();
      continue;
    }
    if (space) out += ' ';
    space = false;
    out += c;
  }
  return out;
}

class PdfOutput : public ExportTest {
 protected:
  // Exports a one-chapter book titled "Book" whose chapter "Chapter" holds
  // `blocks` (a JSON array text); the path of the PDF, or empty on failure.
  std::string export_chapter(std::string_view name, std::string_view blocks,
                             std::string* error = nullptr,
                             std::string_view chapter_title = "Chapter",
                             std::string_view theme = "classic") {
    project_ =
        make_project(name,
                     manifest_json("Book", "Ann",
                                   R"([{"type":"chapter","file":"one","title":")" +
                                       std::string(chapter_title) + "\"}]",
                                   ",\"theme\":\"" + std::string(theme) + "\""),
                     {{"chapters/one", R"({"type":"doc","content":)" + std::string(blocks) + "}"}});
    auto result = export_pdf(project_.string(), std::nullopt);
    if (!result) {
      if (error) *error = result.error();
      return {};
    }
    return result->path;
  }

  // The text of page 2 onwards (page 1 is the title page).
  static std::string text_after_title_page(const std::string& pdf) {
    return run_command("pdftotext -enc UTF-8 -f 2 " + shell_quoted(pdf) + " -").output;
  }

  fs::path project_;
};

TEST_F(PdfOutput, PrintsTheAuthorsWordsAndEmphasisExactlyAsWritten) {
  // Every mark the editor makes, at the places where a space used to creep in.
  const std::string blocks = R"([{"type":"paragraph","content":[
    {"type":"text","text":"The "},{"type":"text","marks":[{"type":"italic"}],"text":"Meridian"},
    {"type":"text","text":"\u2019s hull was un"},{"type":"text","marks":[{"type":"bold"}],"text":"believable"},
    {"type":"text","text":"\u2026 The sign read "},{"type":"text","marks":[{"type":"strike"}],"text":"closed"},
    {"type":"text","text":" open. \u201C"},{"type":"text","marks":[{"type":"underline"}],"text":"Go"},
    {"type":"text","text":"\u201D, \u00AB"},{"type":"text","marks":[{"type":"italic"},{"type":"bold"}],"text":"allons"},
    {"type":"text","text":"\u00BB, ["},{"type":"text","marks":[{"type":"italic"}],"text":"sic"},
    {"type":"text","text":"] and/"},{"type":"text","marks":[{"type":"bold"}],"text":"or"},
    {"type":"text","text":" a "},{"type":"text","marks":[{"type":"link","attrs":{"href":"https://example.invalid"}}],"text":"link"},
    {"type":"text","text":"."}]}])";
  const std::string expected =
      "The Meridian\u2019s hull was unbelievable\u2026 The sign read closed open. \u201CGo\u201D, "
      "\u00ABallons\u00BB, "
      "[sic] and/or a link.";
  const std::string pdf = export_chapter("marks", blocks);
  ASSERT_FALSE(pdf.empty());
  EXPECT_EQ(squeezed(text_after_title_page(pdf)), "Chapter " + expected);

  // The emphasised runs are set in their own faces. Literary prints its
  // title page and chapter openings in the regular face, so every other face
  // the PDF embeds comes from the paragraph's runs.
  const std::string literary =
      export_chapter("marks-literary", blocks, nullptr, "Chapter", "literary");
  ASSERT_FALSE(literary.empty());
  const std::string fonts = run_command("pdffonts " + shell_quoted(literary)).output;
  for (std::string_view face : {"CormorantGaramond-Regular", "CormorantGaramond-Bold ",
                                "CormorantGaramond-Italic", "CormorantGaramond-BoldItalic"}) {
    EXPECT_THAT(fonts, HasSubstr(std::string(face))) << fonts;
  }
  const std::string plain =
      export_chapter("plain-literary",
                     R"([{"type":"paragraph","content":[{"type":"text","text":"No emphasis"}]}])",
                     nullptr, "Chapter", "literary");
  EXPECT_THAT(run_command("pdffonts " + shell_quoted(plain)).output, Not(HasSubstr("Italic")));
}

TEST_F(PdfOutput, PrintsEachChapterTitleOnce) {
  const std::string blocks =
      R"([{"type":"heading","attrs":{"level":1},"content":[{"type":"text","text":"The Long Road "}]},
    {"type":"paragraph","content":[{"type":"text","text":"They walked."}]}])";
  const std::string pdf = export_chapter("title-once", blocks, nullptr, "The Long Road");
  ASSERT_FALSE(pdf.empty());
  EXPECT_EQ(squeezed(text_after_title_page(pdf)), "The Long Road They walked.");
}

TEST_F(PdfOutput, PrintsTheAuthorsTextSolidBlack) {
  // A page rendered in grey levels: black text reaches 0, the theme's dark
  // grey of old (10 % lighter) would not.
  const std::string pdf = export_chapter(
      "black", R"([{"type":"paragraph","content":[{"type":"text","text":"Dark words"}]}])");
  ASSERT_FALSE(pdf.empty());
  const fs::path image = root_ / "page";
  ASSERT_EQ(run_command("pdftoppm -gray -r 200 -f 2 -l 2 -singlefile " + shell_quoted(pdf) + " " +
                        shell_quoted(image.string()))
                .status,
            0);
  const std::string pgm = read_text(image.string() + ".pgm");
  // "P5\nW H\n255\n" then one byte a pixel.
  std::size_t header = 0;
  for (int lines = 0; lines < 3 && header < pgm.size(); ++header) lines += pgm[header] == '\n';
  ASSERT_LT(header, pgm.size());
  const auto darkest = static_cast<unsigned char>(
      *std::min_element(pgm.begin() + static_cast<long>(header), pgm.end(), [](char a, char b) {
        return static_cast<unsigned char>(a) < static_cast<unsigned char>(b);
      }));
  EXPECT_EQ(darkest, 0);
}

TEST_F(PdfOutput, TextNoFontCanShowFailsTheExportAndWritesNothing) {
  // U+0378 is no character at all, so no font anywhere has a glyph for it.
  std::string error;
  EXPECT_TRUE(export_chapter(
                  "no-glyph",
                  R"([{"type":"paragraph","content":[{"type":"text","text":"Odd \u0378 here"}]}])",
                  &error, "Strange")
                  .empty());
  EXPECT_THAT(error, HasSubstr("Failed to render PDF: "));
  EXPECT_THAT(error, HasSubstr("\u0378 (U+0378)"));
  EXPECT_THAT(error, HasSubstr("\u201CStrange\u201D"));
  EXPECT_FALSE(fs::exists(project_ / "exports" / "book.pdf"));

  // Chinese prints with a real glyph when the system has a font for it (the
  // embedded faces have none); otherwise the export names the characters.
  const bool system_has_cjk = !run_command("fc-list ':charset=4e2d' family").output.empty();
  const std::string cjk =
      R"([{"type":"paragraph","content":[{"type":"text","text":"Plain words and 中文字 here."}]}])";
  error.clear();
  const std::string pdf = export_chapter("cjk", cjk, &error);
  if (system_has_cjk) {
    ASSERT_FALSE(pdf.empty()) << error;
    EXPECT_THAT(text_after_title_page(pdf), HasSubstr("中文字"));
  } else {
    EXPECT_TRUE(pdf.empty());
    EXPECT_THAT(error, HasSubstr("中文字 (U+4E2D U+6587 U+5B57) in \u201CChapter\u201D"));
    EXPECT_FALSE(fs::exists(project_ / "exports" / "book.pdf"));
  }
}

TEST_F(PdfOutput, UnreadableSectionsAndCoversFailBothExportsAndWriteNothing) {
  const std::string spine = R"([{"type":"chapter","file":"one","title":"One"}])";
  // A link that points at itself: reading it fails for root as well.
  const fs::path loop = make_project("loop", manifest_json("Book", "Ann", spine));
  fs::create_directories(loop / "chapters");
  fs::create_symlink("one.json", loop / "chapters" / "one.json");
  for (auto* run : {&export_pdf, &export_epub}) {
    auto result = (*run)(loop.string(), std::nullopt);
    ASSERT_FALSE(result.ok());
    EXPECT_THAT(result.error(), ::testing::StartsWith("Failed to read one: "));
  }
  EXPECT_FALSE(fs::exists(loop / "exports" / "book.pdf"));
  EXPECT_FALSE(fs::exists(loop / "exports" / "book.epub"));

  // Sections are read several at once; of two that fail, the earlier in the
  // spine is the one named, whichever was read first.
  std::string many = "[";
  for (int i = 1; i <= 16; ++i)
    many += std::string(i > 1 ? "," : "") + R"({"type":"chapter","file":"c)" + std::to_string(i) +
            R"(","title":"T"})";
  const fs::path two = make_project("two-bad", manifest_json("Book", "Ann", many + "]"));
  fs::create_directories(two / "chapters");
  for (int i = 1; i <= 16; ++i) {
    const std::string name = "c" + std::to_string(i) + ".json";
    if (i == 5 || i == 14)
      fs::create_symlink(name, two / "chapters" / name);
    else
      write_text(two / "chapters" / name, R"({"type":"doc","content":[]})");
  }
  for (auto* run : {&export_pdf, &export_epub}) {
    auto result = (*run)(two.string(), std::nullopt);
    ASSERT_FALSE(result.ok());
    EXPECT_THAT(result.error(), ::testing::StartsWith("Failed to read c5: "));
  }

  const fs::path cover = make_project("cover", manifest_json("Book", "Ann", "[]"));
  fs::create_directories(cover / "assets");
  fs::create_symlink("cover.jpg", cover / "assets" / "cover.jpg");
  auto epub = export_epub(cover.string(), std::nullopt);
  ASSERT_FALSE(epub.ok());
  EXPECT_THAT(epub.error(), ::testing::StartsWith("Failed to read cover: "));

  // A section folder that may not be searched; root may search any folder.
  if (::geteuid() != 0) {
    const fs::path closed =
        make_project("closed", manifest_json("Book", "Ann", spine), {{"chapters/one", "{}"}});
    fs::permissions(closed / "chapters", fs::perms::none);
    auto result = export_pdf(closed.string(), std::nullopt);
    fs::permissions(closed / "chapters", fs::perms::owner_all);
    ASSERT_FALSE(result.ok());
    EXPECT_THAT(result.error(), ::testing::StartsWith("Failed to read one: "));
  }
}

TEST_F(PdfOutput, LaysOutAVeryLongParagraphWithoutLosingAWord) {
  // About 200 KB in one paragraph: laid out in pieces, every word printed
  // once, in order.
  std::string words;
  for (int i = 0; words.size() < 200 * 1024; ++i) words += "w" + std::to_string(i) + " ";
  words += "end.";
  const std::string pdf = export_chapter(
      "long", R"([{"type":"paragraph","content":[{"type":"text","text":")" + words + R"("}]}])");
  ASSERT_FALSE(pdf.empty());
  EXPECT_EQ(squeezed(text_after_title_page(pdf)), "Chapter " + squeezed(words));
}

TEST_F(PdfOutput, KeepsTheChaptersInSpineOrderWhenLaidOutTogether) {
  std::string spine = "[";
  std::vector<std::pair<std::string, std::string>> files;
  for (int i = 1; i <= 24; ++i) {
    const std::string n = std::to_string(i);
    spine += std::string(i > 1 ? "," : "") + R"({"type":"chapter","file":"c)" + n +
             R"(","title":"Title )" + n + "\"}";
    files.emplace_back(
        "chapters/c" + n,
        R"({"type":"doc","content":[{"type":"paragraph","content":[{"type":"text","text":"Body )" +
            n + R"("}]}]})");
  }
  const fs::path project = make_project("order", manifest_json("Book", "Ann", spine + "]"));
  for (const auto& [file, doc] : files) write_text(project / (file + ".json"), doc);
  auto result = export_pdf(project.string(), std::nullopt);
  ASSERT_TRUE(result.ok()) << result.error();
  std::string expected = "Book Ann";
  for (int i = 1; i <= 24; ++i)
    expected += " Title " + std::to_string(i) + " Body " + std::to_string(i);
  EXPECT_EQ(
      squeezed(run_command("pdftotext -enc UTF-8 " + shell_quoted(result->path) + " -").output),
      expected);
  EXPECT_THAT(run_command("pdfinfo " + shell_quoted(result->path)).output,
              HasSubstr("Pages:           25"));
}

TEST_F(PdfOutput, KeepsTheBlankPagesBetweenChaptersWhenLaidOutTogether) {
  // Blank back-matter pages between the chapters: a part of the book that
  // ends on one still keeps it, so every page is there, in order (the last
  // blank page of the book is not printed).
  std::string spine = "[";
  for (int i = 1; i <= 16; ++i) {
    const std::string n = std::to_string(i);
    spine +=
        std::string(i > 1 ? "," : "") +
        (i % 2 ? R"({"type":"chapter","file":"c)" + n + R"(","title":"Title )" + n + "\"}"
               : R"({"type":"back-matter","file":"b)" + n + R"(","title":"Blank )" + n + "\"}");
  }
  const fs::path project = make_project("blanks", manifest_json("Book", "Ann", spine + "]"));
  std::string expected = "Book Ann";
  for (int i = 1; i <= 16; ++i) {
    const std::string n = std::to_string(i);
    if (i % 2) {
      write_text(
          project / "chapters" / ("c" + n + ".json"),
          R"({"type":"doc","content":[{"type":"paragraph","content":[{"type":"text","text":"Body )" +
              n + R"("}]}]})");
      expected += " Title " + n + " Body " + n;
    } else {
      write_text(project / "back-matter" / ("b" + n + ".json"), R"({"type":"doc","content":[]})");
    }
  }
  auto result = export_pdf(project.string(), std::nullopt);
  ASSERT_TRUE(result.ok()) << result.error();
  EXPECT_THAT(run_command("pdfinfo " + shell_quoted(result->path)).output,
              HasSubstr("Pages:           16"));
  EXPECT_EQ(
      squeezed(run_command("pdftotext -enc UTF-8 " + shell_quoted(result->path) + " -").output),
      expected);
  // Page 3 is the first blank page, between Title 1 and Title 3.
  EXPECT_EQ(
      squeezed(run_command("pdftotext -f 3 -l 3 " + shell_quoted(result->path) + " -").output), "");
  EXPECT_EQ(
      squeezed(run_command("pdftotext -f 4 -l 4 " + shell_quoted(result->path) + " -").output),
      "Title 3 Body 3");
}

}  // namespace
}  // namespace korvi::exporter::testing
