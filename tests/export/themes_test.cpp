// Themes, trim sizes, style sheets and the export catalogues.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "export/catalogues.hpp"
#include "export/themes.hpp"

namespace korvi::exporter {
namespace {

using ::testing::HasSubstr;

// One row holds the values a theme must report on its own page size. Rows are filled by position,
// so field order matters: eleven doubles stand side by side, and two swapped numbers, such as the
// left and right margins, would still compile. A new field needs a value in all five rows and a
// check in the loop that reads them.
struct ThemeRow {
  std::string_view id;
  std::string_view name;
  std::string_view scene_break;
  ChapterStyleKind style;
  double width, height, top, bottom, left, right, line_spacing, indent, spacing, space_before,
      quote_indent;
  // Empty means the theme names no size for its scene break. In the flow tests Classic then prints
  // it at 11 points, its body size, while Literary uses its own 14.
  std::optional<std::uint8_t> scene_break_size;
  bool indent_paragraphs;
  PdfFontFamily family;
  std::uint8_t body, h1, h2, h3;
};

// Rows are looked up by id, so their order is free. The page sizes and margins recur in the trim
// size test, as in 20 * 203.2 / 228.6 for Classic, and have to change together with it.
const ThemeRow k_themes[] = {
    {"classic",
     "Classic",
     "\u2022  \u2022  \u2022",
     ChapterStyleKind::centered_bold,
     152.4,
     228.6,
     20,
     20,
     22,
     18,
     1.4,
     8,
     2,
     3,
     10,
     std::nullopt,
     true,
     PdfFontFamily::eb_garamond,
     11,
     22,
     16,
     13},
    {"literary", "Literary",
     "\u2766",   ChapterStyleKind::ornamented,
     156.0,      234.0,
     24,         24,
     25,         20,
     1.5,        10,
     2,          4,
     14,         14,
     true,       PdfFontFamily::cormorant_garamond,
     12,         20,
     16,         13},
    {"modern", "Modern",
     "\u2014", ChapterStyleKind::left_with_rule,
     152.4,    228.6,
     18,       18,
     20,       16,
     1.5,      0,
     3,        2.5,
     12,       std::nullopt,
     false,    PdfFontFamily::inter,
     11,       24,
     18,       14},
    {"manuscript",
     "Manuscript",
     "#",
     ChapterStyleKind::left_uppercase,
     152.4,
     228.6,
     25.4,
     25.4,
     25.4,
     25.4,
     2.0,
     12,
     0,
     4,
     12,
     std::nullopt,
     true,
     PdfFontFamily::source_code_pro,
     12,
     12,
     12,
     12},
    {"book-club",
     "Book Club",
     "\u2022  \u2022  \u2022",
     ChapterStyleKind::centered_italic,
     139.7,
     215.9,
     18,
     18,
     20,
     16,
     1.45,
     8,
     2,
     3,
     10,
     std::nullopt,
     true,
     PdfFontFamily::literata,
     11,
     20,
     15,
     12},
};

TEST(Themes, EveryThemeCarriesItsValues) {
  for (const ThemeRow& row : k_themes) {
    SCOPED_TRACE(row.id);
    const Theme t = theme_for_export(row.id, std::nullopt);
    EXPECT_EQ(t.name, row.name);
    EXPECT_EQ(t.scene_break, row.scene_break);
    EXPECT_EQ(t.chapter_style.kind, row.style);
    EXPECT_EQ(t.chapter_style.ornament, row.style == ChapterStyleKind::ornamented ? "\u2766" : "");
    EXPECT_DOUBLE_EQ(t.page_width, row.width);
    EXPECT_DOUBLE_EQ(t.page_height, row.height);
    EXPECT_DOUBLE_EQ(t.margin_top, row.top);
    EXPECT_DOUBLE_EQ(t.margin_bottom, row.bottom);
    EXPECT_DOUBLE_EQ(t.margin_left, row.left);
    EXPECT_DOUBLE_EQ(t.margin_right, row.right);
    EXPECT_DOUBLE_EQ(t.line_spacing, row.line_spacing);
    EXPECT_DOUBLE_EQ(t.paragraph_indent, row.indent);
    EXPECT_DOUBLE_EQ(t.paragraph_spacing, row.spacing);
    EXPECT_DOUBLE_EQ(t.chapter_space_before, row.space_before);
    EXPECT_DOUBLE_EQ(t.blockquote_indent, row.quote_indent);
    EXPECT_EQ(t.scene_break_size, row.scene_break_size);
    // The five themes agree on this flag and on bleed below, so both are written as constants; a
    // theme that differs needs a new field in ThemeRow.
    EXPECT_TRUE(t.page_break_between_sections);
    EXPECT_EQ(t.indent_paragraphs, row.indent_paragraphs);
    EXPECT_FALSE(t.bleed);
    EXPECT_EQ(t.font_family, row.family);
    EXPECT_EQ(t.body_size, row.body);
    EXPECT_EQ(t.heading1_size, row.h1);
    EXPECT_EQ(t.heading2_size, row.h2);
    EXPECT_EQ(t.heading3_size, row.h3);
  }
}

// Outer blanks, tabs and newlines included, and letter case do not matter, but the inside of an id
// does: "bookclub" and "book-club" name the same theme, while "book club" falls back to Classic.
// An unknown or empty id is no error here, unlike an unknown trim size, which gives no value.
TEST(Themes, IdsAreTrimmedAndLowerCasedAndUnknownIdsAreClassic) {
  const std::pair<std::string_view, ThemeId> cases[] = {
      {"modern", ThemeId::modern},         {"  Modern  ", ThemeId::modern},
      {"MODERN", ThemeId::modern},         {"\tliterary\n", ThemeId::literary},
      {"bookclub", ThemeId::book_club},    {"book-club", ThemeId::book_club},
      {"Manuscript", ThemeId::manuscript}, {"romance", ThemeId::classic},
      {"thriller", ThemeId::classic},      {"non-fiction", ThemeId::classic},
      {"nonfiction", ThemeId::classic},    {"", ThemeId::classic},
      {"book club", ThemeId::classic},     {"classic", ThemeId::classic},
  };
  for (const auto& [id, expected] : cases) {
    SCOPED_TRACE(std::string(id));
    EXPECT_EQ(resolve_theme_id(id), expected);
    // The PDF theme and the EPUB sheet always belong to the same theme.
    EXPECT_EQ(theme_for_export(id, std::nullopt).name, theme_record(expected).name);
    // The array is indexed by the enumerator's numeric value, so it must list the ids in the order
    // of ThemeId, starting from zero. "  Modern  " expects ThemeId::modern, index 2, and its raw
    // spelling must give the same sheet as "modern". A new or moved enumerator means changing this
    // array, or the index picks another sheet or runs past the end.
    const std::string_view canonical[] = {"classic", "literary", "modern", "manuscript",
                                          "book-club"};
    EXPECT_EQ(theme_stylesheet(id),
              theme_stylesheet(canonical[static_cast<std::size_t>(expected)]));
  }
}

// Case, outer blanks and underscores in place of hyphens are forgiven, so "US_Trade" and "
// us-trade " both give us-trade. An inner space or a measurement such as "6x9" is not translated
// and gives an empty optional.
TEST(TrimSizes, AreRecognisedLooselyButNotByGuess) {
  const std::pair<std::string_view, std::optional<std::string_view>> cases[] = {
      {"US_Trade", "us-trade"},       {"  us-trade ", "us-trade"},
      {"US-TRADE", "us-trade"},       {"a5", "a5"},
      {"Pocket_Plus", "pocket-plus"}, {"us trade", std::nullopt},
      {"6x9", std::nullopt},          {"", std::nullopt},
  };
  for (const auto& [text, id] : cases) {
    SCOPED_TRACE(std::string(text));
    const auto trim = parse_trim_size(text);
    // A mismatch has to stop the test: if text were recognised that should not be, the next check
    // would dereference an empty id.
    ASSERT_EQ(trim.has_value(), id.has_value());
    if (trim) {
      EXPECT_EQ(trim->id, *id);
    }
  }
}

// Top and bottom margins scale with the page height, left and right with the width, measured
// against the theme's own page. Classic on pocket gives 18 * 127 / 152.4 = 15.0 on the right and
// 20 * 203.2 / 228.6, about 17.8, at the top. The smallest margin in these rows is Modern's 16 *
// 127 / 152.4, about 13.3, so the limit of 12.7 is reached just in the two checks after the loop.
TEST(TrimSizes, ScaleTheMarginsWithThePageAndKeepHalfAnInch) {
  struct Case {
    std::string_view theme, trim;
    double width, height, top, bottom, left, right;
  };
  const Case cases[] = {
      {"classic", "pocket", 127.0, 203.2, 20 * 203.2 / 228.6, 20 * 203.2 / 228.6, 22 * 127 / 152.4,
       15.0},
      {"manuscript", "a5", 148.0, 210.0, 25.4 * 210 / 228.6, 25.4 * 210 / 228.6, 25.4 * 148 / 152.4,
       25.4 * 148 / 152.4},
      {"modern", "pocket", 127.0, 203.2, 18 * 203.2 / 228.6, 18 * 203.2 / 228.6, 20 * 127 / 152.4,
       16 * 127 / 152.4},
      // B-Format is 128.5 mm wide, not five inches; Book Club's right margin
      // of 16 mm would come out at 14.7 mm.
      {"book-club", "b-format", 128.5, 198.1, 18 * 198.1 / 215.9, 18 * 198.1 / 215.9,
       20 * 128.5 / 139.7, 16 * 128.5 / 139.7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.theme) + " on " + std::string(c.trim));
    const Theme t = theme_for_export(c.theme, parse_trim_size(c.trim));
    EXPECT_DOUBLE_EQ(t.page_width, c.width);
    EXPECT_DOUBLE_EQ(t.page_height, c.height);
    // The tolerance is there because the order of multiplying and dividing can change the last
    // bits of a double.
    EXPECT_NEAR(t.margin_top, c.top, 1e-9);
    EXPECT_NEAR(t.margin_bottom, c.bottom, 1e-9);
    EXPECT_NEAR(t.margin_left, c.left, 1e-9);
    EXPECT_NEAR(t.margin_right, c.right, 1e-9);
    // Type does not shrink with the paper: Classic stays at 11 points on a pocket page.
    EXPECT_EQ(t.body_size, theme_record(resolve_theme_id(c.theme)).body_size);
  }
  // A margin that would shrink below 12.7 mm stops there.
  Theme tiny = theme_record(ThemeId::modern);
  // This page is 90 mm wide and keeps Modern's height, so the side margins alone change: 16 * 90 /
  // 152.4 is about 9.4 and is raised to 12.7. The left margin below comes to about 11.8 and is
  // raised as well.
  EXPECT_DOUBLE_EQ(theme_for_export("modern", TrimSize{"x", "x", 90.0, 228.6}).margin_right, 12.7);
  EXPECT_DOUBLE_EQ(theme_for_export("modern", TrimSize{"x", "x", 90.0, 228.6}).margin_left,
                   std::max(tiny.margin_left * 90.0 / 152.4, 12.7));
}

TEST(Stylesheets, HaveTheirSizeHeaderAndRulesInOrder) {
  struct Sheet {
    std::string_view id;
    // Counted in UTF-8 bytes, with the leading newline included and three bytes for the dash in
    // the header. An edit that changes a sheet's length needs a new number here.
    std::size_t bytes;
    std::string_view header;
    std::vector<std::string_view> in_order;  // selectors and declarations, in this order
    std::vector<std::string_view> absent;
  };
  const Sheet sheets[] = {
      {"classic",
       2003,
       "\n/* Korvi — Classic Theme (EB Garamond) */",
       {"@page {\n  margin: 1in 0.75in;",
        "font-family: \"EB Garamond\", \"Georgia\", \"Times New Roman\", serif;",
        "h1 {",
        "h1:first-child {\n  margin-top: 30%;",
        "h2 {",
        "h3 {",
        "p {\n  margin: 0 0 0.35em;",
        "h1 + p, h2 + p, h3 + p, hr + p, blockquote + p {\n  text-indent: 0;",
        "blockquote {",
        "ul, ol {",
        "li {",
        "hr {",
        "hr::after {\n  content: \"\\2022\\00a0\\00a0\\2022\\00a0\\00a0\\2022\";",
        "a {",
        "code {",
        "pre {",
        "figure {",
        "figure img {",
        ".underline {\n  text-decoration: underline;",
        ".title-page {",
        ".title-page h1 {\n  margin-top: 35%;\n  font-size: 2.5em;"},
       {}},
      {"literary",
       1747,
       "\n/* Korvi — Literary Theme (Cormorant Garamond) */",
       {"margin: 1.1in 0.85in;", "hyphens: auto;", "hr::after {\n  content: \"\\2766\";",
        "figure {\n  margin: 2em 0;"},
       {"pre {", ".title-page"}},
      {"modern",
       1746,
       "\n/* Korvi — Modern Theme (Inter) */",
       {"font-weight: 300;", "border-bottom: 1px solid #e2e8f0;", "border-radius: 4px;"},
       {"hr::after", "h1 + p", ".title-page"}},
      {"manuscript",
       1715,
       "\n/* Korvi — Manuscript Theme (Source Code Pro) */",
       {"@page {\n  margin: 1in;\n}", "line-height: 2.0;", "content: \"#\";"},
       {".title-page"}},
      {"book-club",
       2057,
       "\n/* Korvi — Book Club Theme (Literata) */",
       {"font-family: \"Literata\"", "color: #a8a29e;",
        ".title-page h1 {\n  margin-top: 35%;\n  font-size: 2.2em;"},
       {}},
  };
  for (const Sheet& sheet : sheets) {
    SCOPED_TRACE(std::string(sheet.id));
    const std::string_view css = theme_stylesheet(sheet.id);
    EXPECT_EQ(css.size(), sheet.bytes);
    EXPECT_TRUE(css.starts_with(sheet.header)) << css.substr(0, 80);
    // The search position moves past each match, which is what enforces the order. It also keeps
    // short pieces apart: "h1 {" occurs again inside ".title-page h1 {", but the search takes the
    // first one after the font rule.
    std::size_t at = 0;
    for (std::string_view piece : sheet.in_order) {
      const std::size_t found = css.find(piece, at);
      // Going on after a miss would add the length to npos, wrap round to a small offset and
      // search the next pieces from near the start. Stopping also ends the whole test, so later
      // sheets are not checked.
      ASSERT_NE(found, std::string_view::npos) << "missing or out of order: " << piece;
      at = found + piece.size();
    }
    for (std::string_view piece : sheet.absent)
      EXPECT_EQ(css.find(piece), std::string_view::npos) << piece;
    // Every rule is closed.
    EXPECT_EQ(std::count(css.begin(), css.end(), '{'), std::count(css.begin(), css.end(), '}'));
  }
}

// Each list is compared as one compact string, so the order of entries, the order of keys and the
// exact labels all count; adding, renaming or moving an entry means changing the text here.
TEST(Catalogues, AnswerInThePagesOrder) {
  EXPECT_EQ(to_compact_json(list_trim_sizes()),
            "[{\"id\":\"pocket\",\"label\":\"Pocket (5\\\" × 8\\\")\"},"
            "{\"id\":\"pocket-plus\",\"label\":\"Pocket Plus (5.25\\\" × 8\\\")\"},"
            "{\"id\":\"digest\",\"label\":\"Digest (5.5\\\" × 8.5\\\")\"},"
            "{\"id\":\"us-trade\",\"label\":\"US Trade (6\\\" × 9\\\")\"},"
            "{\"id\":\"b-format\",\"label\":\"B-Format (5\\\" × 7.8\\\")\"},"
            "{\"id\":\"royal\",\"label\":\"Royal (6.14\\\" × 9.21\\\")\"},"
            "{\"id\":\"a5\",\"label\":\"A5 (148 × 210 mm)\"}]");
  EXPECT_EQ(
      to_compact_json(get_export_formats()),
      "[{\"id\":\"epub\",\"name\":\"EPUB\",\"description\":\"Standard ebook format, compatible "
      "with most "
      "e-readers\",\"extension\":\"epub\",\"available\":true},{\"id\":\"pdf\",\"name\":\"PDF\","
      "\"description\":\"Print-ready PDF with trim sizes and "
      "margins\",\"extension\":\"pdf\",\"available\":true}]");
  EXPECT_EQ(
      to_compact_json(list_export_themes()),
      "[{\"id\":\"classic\",\"label\":\"Classic\"},{\"id\":\"literary\",\"label\":\"Literary\"},"
      "{\"id\":\"modern\",\"label\":\"Modern\"},{\"id\":\"manuscript\",\"label\":\"Manuscript\"},"
      "{\"id\":\"book-club\",\"label\":\"Book Club\"}]");
  // Every trim size offered is one the export recognises.
  for (const OptionEntry& e : list_trim_sizes())
    EXPECT_TRUE(parse_trim_size(e.id).has_value()) << e.id;
}

}  // namespace
}  // namespace korvi::exporter
