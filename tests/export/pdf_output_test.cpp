// The printed PDF read back with poppler's tools: the author's words exactly
// as written, inline emphasis in its own faces, each title once, black text,
// blocks inside quotes and lists, every script, text no face has, each face
// embedded once, unreadable sections and very long paragraphs and sections.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <functional>

#include "export/export_frame.hpp"
#include "export_test_support.hpp"
#include "model/export_answers.hpp"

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

// pdffonts' table: one line a font, after two lines of heading.
std::vector<std::string> font_lines(const std::string& pdf) {
  std::vector<std::string> lines;
  std::string table = run_command("pdffonts " + shell_quoted(pdf)).output;
  std::size_t start = 0;
  for (int line = 0; start < table.size(); ++line) {
    std::size_t end = table.find('\n', start);
    if (end == std::string::npos) end = table.size();
    if (line >= 2 && end > start) lines.push_back(table.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// Each font's name (the first column), whether it is embedded and its
// encoding, counted from the end of the line (a type may be two words).
struct PdfFont {
  std::string name;
  bool embedded = false;
  std::string encoding;  // "WinAnsi", "Identity-H"
};
std::vector<PdfFont> fonts_of(const std::string& pdf) {
  std::vector<PdfFont> fonts;
  for (const std::string& line : font_lines(pdf)) {
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < line.size()) {
      const std::size_t begin = line.find_first_not_of(' ', at);
      if (begin == std::string::npos) break;
      const std::size_t end = std::min(line.find(' ', begin), line.size());
      words.push_back(line.substr(begin, end - begin));
      at = end;
    }
    if (words.size() >= 7)
      fonts.push_back({words.front(), words[words.size() - 5] == "yes", words[words.size() - 6]});
  }
  return fonts;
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
    missing_ = result->missing_characters;
    return result->path;
  }

  // The text of page 2 onwards (page 1 is the title page).
  static std::string text_after_title_page(const std::string& pdf) {
    return run_command("pdftotext -enc UTF-8 -f 2 " + shell_quoted(pdf) + " -").output;
  }

  // A book of 24 chapters "Title 1" to "Title 24"; chapter i holds one
  // paragraph of the runs `runs(i)` (a JSON array text).
  fs::path book_of_24_chapters(std::string_view name,
                               const std::function<std::string(const std::string&)>& runs) {
    std::string spine = "[";
    for (int i = 1; i <= 24; ++i) {
      spine += std::string(i > 1 ? "," : "") + R"({"type":"chapter","file":"c)" +
               std::to_string(i) + R"(","title":"Title )" + std::to_string(i) + "\"}";
    }
    const fs::path project = make_project(name, manifest_json("Book", "Ann", spine + "]"));
    for (int i = 1; i <= 24; ++i) {
      const std::string n = std::to_string(i);
      write_text(project / "chapters" / ("c" + n + ".json"),
                 R"({"type":"doc","content":[{"type":"paragraph","content":)" + runs(n) + "}]}");
    }
    return project;
  }

  fs::path project_;
  std::vector<MissingCharacter> missing_;  // of the last export
};

// The left edge of every line of words, in points, as pdftotext places them.
std::vector<std::pair<std::string, double>> line_starts(const std::string& pdf) {
  const std::string html =
      run_command("pdftotext -f 2 -bbox-layout " + shell_quoted(pdf) + " -").output;
  std::vector<std::pair<std::string, double>> lines;
  for (std::size_t at = html.find("<line "); at != std::string::npos;
       at = html.find("<line ", at + 1)) {
    const std::size_t x = html.find("xMin=\"", at) + 6;
    const std::size_t end = html.find("</line>", at);
    std::string words;
    for (std::size_t w = html.find("<word", at); w < end; w = html.find("<word", w + 1)) {
      const std::size_t open = html.find('>', w) + 1;
      words += (words.empty() ? "" : " ") + html.substr(open, html.find('<', open) - open);
    }
    lines.emplace_back(words, std::stod(html.substr(x)));
  }
  return lines;
}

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

TEST_F(PdfOutput, PrintsEveryBlockOfQuotesAndListsOnItsOwnLineIndentedByDepth) {
  const std::string blocks = R"([
    {"type":"bulletList","content":[{"type":"listItem","content":[
      {"type":"paragraph","content":[{"type":"text","text":"outer"}]},
      {"type":"bulletList","content":[
        {"type":"listItem","content":[{"type":"paragraph","content":[{"type":"text","text":"inner one"}]}]},
        {"type":"listItem","content":[{"type":"paragraph","content":[{"type":"text","text":"inner two"}]}]}]}]}]},
    {"type":"blockquote","content":[
      {"type":"paragraph","content":[{"type":"text","text":"quoted one"}]},
      {"type":"orderedList","content":[
        {"type":"listItem","content":[{"type":"paragraph","content":[{"type":"text","text":"sub1"}]}]},
        {"type":"listItem","content":[{"type":"paragraph","content":[{"type":"text","text":"sub2"}]}]}]},
      {"type":"blockquote","content":[{"type":"paragraph","content":[{"type":"text","text":"quoted two"}]}]}]}])";
  const std::string pdf = export_chapter("nested", blocks);
  ASSERT_FALSE(pdf.empty());
  const auto lines = line_starts(pdf);
  std::vector<std::string> texts;
  for (const auto& [text, x] : lines) texts.push_back(text);
  EXPECT_THAT(texts, ::testing::ElementsAre("Chapter", "\u2022 outer", "\u2022 inner one",
                                            "\u2022 inner two", "quoted one", "1. sub1", "2. sub2",
                                            "quoted two"));
  ASSERT_EQ(lines.size(), 8u);
  auto x = [&](std::size_t i) { return lines[i].second; };
  EXPECT_GT(x(2), x(1) + 10);  // a list in a list: 8 mm further in
  EXPECT_DOUBLE_EQ(x(2), x(3));
  EXPECT_GT(x(5), x(4) + 10);  // a list in a quote
  EXPECT_DOUBLE_EQ(x(5), x(6));
  EXPECT_GT(x(7), x(4) + 20);  // a quote in a quote: 10 mm further in
}

TEST_F(PdfOutput, PrintsEveryScriptAndEmbedsEveryFaceItFallsBackOn) {
  // The theme's face lacks most of these; each falls back on a face that
  // has it, embedded like the theme's.
  const std::vector<std::string> samples = {
      "Latin caf\u00e9",
      "\u0395\u03bb\u03bb\u03ac\u03b4\u03b1",  // Greek
      "\u0420\u043e\u0441\u0441\u0438\u044f",  // Cyrillic
      "\u0645\u0631\u062d\u0628\u0627",        // Arabic
      "\u05e9\u05dc\u05d5\u05dd",              // Hebrew
      "\u0928\u092e\u0938\u094d\u0924\u0947",  // Devanagari
      "\u0e2a\u0e27\u0e31\u0e2a\u0e14\u0e35",  // Thai
      "\ud55c\uad6d\uc5b4",                    // Korean
      "\u4e2d\u6587\u5b57",                    // Chinese
      "\u3072\u3089\u304c\u306a",              // Japanese
      "\U0001F4DA\U0001F923",                  // emoji beyond the first plane
  };
  std::string blocks = "[";
  for (const std::string& sample : samples) {
    blocks += R"({"type":"paragraph","content":[{"type":"text","text":")" + sample + R"("}]},)";
    blocks +=
        R"({"type":"paragraph","content":[{"type":"text","marks":[{"type":"bold"}],"text":")" +
        sample + R"("}]},)";
  }
  blocks += R"({"type":"paragraph","content":[{"type":"text","text":"private \uE000 use"}]}])";
  std::string error;
  const std::string pdf = export_chapter("scripts", blocks, &error);
  ASSERT_FALSE(pdf.empty()) << error;
  const std::string text = text_after_title_page(pdf);
  for (const std::string& sample : samples) EXPECT_THAT(text, HasSubstr(sample)) << sample;
  const auto fonts = fonts_of(pdf);
  EXPECT_GT(fonts.size(), 6u);
  for (const PdfFont& font : fonts) EXPECT_TRUE(font.embedded) << font.name;
  // Symbola prints the emoji that Noto's faces lack; bold text falls back
  // on a bold face where the script has one.
  EXPECT_TRUE(std::any_of(fonts.begin(), fonts.end(), [](const auto& f) {
    return f.name.find("Symbola") != std::string::npos;
  }));
  EXPECT_TRUE(std::any_of(fonts.begin(), fonts.end(), [](const auto& f) {
    return f.name.find("Devanagari-Bold") != std::string::npos;
  }));
  // Only the private-use character has no face.
  ASSERT_EQ(missing_.size(), 1u);
  EXPECT_EQ(missing_[0].character, "\uE000");
}

TEST_F(PdfOutput, TextNoFaceHasPrintsAsBoxesAndIsNamedOnceWithItsSection) {
  // U+0378 and U+0379 are no characters at all, so no font anywhere has a
  // glyph for them; U+E000 is for private use (the theme's face has glyphs
  // of its own in the range after it). Each is named once, with the section
  // it is first in, the title page's as none.
  const std::string spine = R"([{"type":"chapter","file":"one","title":"Strange"},
    {"type":"chapter","file":"two","title":"Stranger"}])";
  const fs::path project = make_project(
      "no-glyph", manifest_json("Book \u0378", "Ann", spine),
      {{"chapters/one",
        R"({"type":"doc","content":[{"type":"paragraph","content":[{"type":"text","text":"Odd \uE000 and \u0378 here"}]}]})"},
       {"chapters/two",
        R"({"type":"doc","content":[{"type":"paragraph","content":[{"type":"text","text":"\uE000\uE000 again, and \u0379"}]}]})"}});
  auto result = export_pdf(project.string(), std::nullopt);
  ASSERT_TRUE(result.ok()) << result.error();
  const auto& missing = result->missing_characters;
  ASSERT_EQ(missing.size(), 3u);
  EXPECT_EQ(missing[0].character, "\u0378");
  EXPECT_EQ(missing[0].code_point, "U+0378");
  EXPECT_EQ(missing[0].section, "");
  EXPECT_EQ(missing[1].code_point, "U+E000");
  EXPECT_EQ(missing[1].section, "Strange");
  EXPECT_EQ(missing[2].code_point, "U+0379");
  EXPECT_EQ(missing[2].section, "Stranger");
  // The words around them print whole.
  const std::string text =
      squeezed(run_command("pdftotext -enc UTF-8 " + shell_quoted(result->path) + " -").output);
  EXPECT_THAT(text, HasSubstr("Odd"));
  EXPECT_THAT(text, HasSubstr("here"));
  EXPECT_THAT(text, HasSubstr("again, and"));
  // The answer carries them to the page.
  EXPECT_THAT(to_compact_json(*result),
              HasSubstr("\"missingCharacters\":[{\"character\":\"\u0378\",\"codePoint\":\"U+0378\","
                        "\"section\":\"\"},"));
}

TEST_F(PdfOutput, EmbedsEachFaceOnceWhateverTheLengthOfTheBook) {
  // Many chapters are laid out on several threads at once; the PDF still
  // holds one subset of each face, with every glyph the book uses. (cairo
  // keeps a face's Latin-1 glyphs in a simple font and the others, such as
  // the "fi" ligature, in a composite one: one of each at most.)
  const fs::path project = book_of_24_chapters("faces-once", [](const std::string& n) {
    return R"([{"type":"text","text":"The first plain and "},{"type":"text","marks":[{"type":"italic"}],"text":"slanted"},{"type":"text","text":" words )" +
           n + R"("}])";
  });
  auto result = export_pdf(project.string(), std::nullopt);
  ASSERT_TRUE(result.ok()) << result.error();
  std::vector<std::string> names;
  for (const PdfFont& font : fonts_of(result->path)) {
    EXPECT_TRUE(font.embedded) << font.name;
    // Without the subset's tag.
    names.push_back(font.name.substr(font.name.find('+') + 1) + " " + font.encoding);
  }
  EXPECT_THAT(names, ::testing::UnorderedElementsAre(
                         "EBGaramond-Regular WinAnsi", "EBGaramond-Regular Identity-H",
                         "EBGaramond-Bold WinAnsi", "EBGaramond-Italic WinAnsi"));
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

TEST_F(PdfOutput, PrintsASectionOfMoreThanTwoMegabytes) {
  // Once refused as too long: now laid out like any other, to its last word.
  std::string paragraphs;
  std::size_t bytes = 0;
  for (int p = 0; bytes < 2'200'000; ++p) {
    std::string words;
    for (int w = 0; w < 120; ++w) words += "word" + std::to_string(w) + " ";
    bytes += words.size();
    paragraphs += R"({"type":"paragraph","content":[{"type":"text","text":")" + words + R"("}]},)";
  }
  paragraphs += R"({"type":"paragraph","content":[{"type":"text","text":"The very end."}]})";
  std::string error;
  const std::string pdf = export_chapter("long-section", "[" + paragraphs + "]", &error);
  ASSERT_FALSE(pdf.empty()) << error;
  const std::string info = run_command("pdfinfo " + shell_quoted(pdf)).output;
  const std::size_t at = info.find("Pages:");
  ASSERT_NE(at, std::string::npos);
  const int pages = std::stoi(info.substr(at + 6));
  EXPECT_GT(pages, 500);
  const std::string last =
      run_command("pdftotext -f " + std::to_string(pages) + " " + shell_quoted(pdf) + " -").output;
  EXPECT_THAT(last, HasSubstr("The very end."));
}

TEST_F(PdfOutput, KeepsTheChaptersInSpineOrderWhenLaidOutTogether) {
  const fs::path project = book_of_24_chapters("order", [](const std::string& n) {
    return R"([{"type":"text","text":"Body )" + n + R"("}])";
  });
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
