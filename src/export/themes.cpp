/*
 * Holds the theme and trim-size tables and turns a manifest's free text into entries of them.
 * theme_for_export and theme_stylesheet both go through resolve_theme_id, so the same text picks
 * the same row for the PDF layout and the EPUB style sheet, and unknown text gives classic in
 * both. Trim sizes have no such fallback: unknown text gives none, and without a trim size a theme
 * keeps its own page. The tables stay constant; theme_for_export changes a copy.
 */
#include <algorithm>
#include <array>

#include "base/ascii_case.hpp"
#include "base/embedded_files.hpp"
#include "base/unicode/unicode.hpp"
#include "export/themes.hpp"

KORVI_DECLARE_EMBEDDED(export_themes)

namespace korvi::exporter {
namespace {

// Three bullets with two spaces between each.
constexpr const char* k_bullets = "\u2022  \u2022  \u2022";

// One row per theme, in `ThemeId` order: the page's id, the style sheet's file
// name among the embedded sheets, and the layout the PDF uses.
struct ThemeRow {
  // Must be lower-case, since resolve_theme_id lower-cases its input before comparing.
  std::string_view id;
  std::string_view stylesheet;
  Theme layout;
};

const std::array<ThemeRow, 5>& theme_rows() {
  // Built once, on the first call, and kept until the program ends, so references into it stay
  // valid. Fields a row leaves out keep the defaults of `Theme`: only literary sets
  // scene_break_size, so the other scene breaks print at body_size. Designated initialisers must
  // follow the order in which `Theme` declares its fields.
  static const std::array<ThemeRow, 5> rows{{
      {"classic",
       "classic.css",
       {.name = "Classic",
        .scene_break = k_bullets,
        .chapter_style = {ChapterStyleKind::centered_bold, {}},
        .page_width = 152.4,
        .page_height = 228.6,
        .margin_top = 20,
        .margin_bottom = 20,
        .margin_left = 22,
        .margin_right = 18,
        .line_spacing = 1.4,
        .paragraph_indent = 8,
        .paragraph_spacing = 2,
        .chapter_space_before = 3,
        .blockquote_indent = 10,
        .indent_paragraphs = true,
        .font_family = PdfFontFamily::eb_garamond,
        .body_size = 11,
        .heading1_size = 22,
        .heading2_size = 16,
        .heading3_size = 13}},
      {"literary",
       "literary.css",
       {.name = "Literary",
        .scene_break = "\u2766",
        .chapter_style = {ChapterStyleKind::ornamented, "\u2766"},
        .page_width = 156.0,
        .page_height = 234.0,
        .margin_top = 24,
        .margin_bottom = 24,
        .margin_left = 25,
        .margin_right = 20,
        .line_spacing = 1.5,
        .paragraph_indent = 10,
        .paragraph_spacing = 2,
        .chapter_space_before = 4,
        .blockquote_indent = 14,
        .scene_break_size = 14,
        .indent_paragraphs = true,
        .font_family = PdfFontFamily::cormorant_garamond,
        .body_size = 12,
        .heading1_size = 20,
        .heading2_size = 16,
        .heading3_size = 13}},
      {"modern",
       "modern.css",
       {.name = "Modern",
        .scene_break = "\u2014",
        .chapter_style = {ChapterStyleKind::left_with_rule, {}},
        .page_width = 152.4,
        .page_height = 228.6,
        .margin_top = 18,
        .margin_bottom = 18,
        .margin_left = 20,
        .margin_right = 16,
        .line_spacing = 1.5,
        .paragraph_indent = 0,
        .paragraph_spacing = 3,
        .chapter_space_before = 2.5,
        .blockquote_indent = 12,
        .indent_paragraphs = false,
        .font_family = PdfFontFamily::inter,
        .body_size = 11,
        .heading1_size = 24,
        .heading2_size = 18,
        .heading3_size = 14}},
      {"manuscript",
       "manuscript.css",
       {.name = "Manuscript",
        .scene_break = "#",
        .chapter_style = {ChapterStyleKind::left_uppercase, {}},
        .page_width = 152.4,
        .page_height = 228.6,
        .margin_top = 25.4,
        .margin_bottom = 25.4,
        .margin_left = 25.4,
        .margin_right = 25.4,
        .line_spacing = 2.0,
        .paragraph_indent = 12,
        .paragraph_spacing = 0,
        .chapter_space_before = 4,
        .blockquote_indent = 12,
        .indent_paragraphs = true,
        .font_family = PdfFontFamily::source_code_pro,
        .body_size = 12,
        .heading1_size = 12,
        .heading2_size = 12,
        .heading3_size = 12}},
      {"book-club",
       "book-club.css",
       {.name = "Book Club",
        .scene_break = k_bullets,
        .chapter_style = {ChapterStyleKind::centered_italic, {}},
        .page_width = 139.7,
        .page_height = 215.9,
        .margin_top = 18,
        .margin_bottom = 18,
        .margin_left = 20,
        .margin_right = 16,
        .line_spacing = 1.45,
        .paragraph_indent = 8,
        .paragraph_spacing = 2,
        .chapter_space_before = 3,
        .blockquote_indent = 10,
        .indent_paragraphs = true,
        .font_family = PdfFontFamily::literata,
        .body_size = 11,
        .heading1_size = 20,
        .heading2_size = 15,
        .heading3_size = 12}},
  }};
  return rows;
}

// Ids must be lower-case and use hyphens, because parse_trim_size brings its input to that form
// before comparing. The views point to string literals, so entries can be copied freely.
constexpr std::array<TrimSize, 7> k_trim_sizes{{
    {"pocket", "Pocket (5\" \u00d7 8\")", 127.0, 203.2},
    {"pocket-plus", "Pocket Plus (5.25\" \u00d7 8\")", 133.4, 203.2},
    {"digest", "Digest (5.5\" \u00d7 8.5\")", 139.7, 215.9},
    {"us-trade", "US Trade (6\" \u00d7 9\")", 152.4, 228.6},
    {"b-format", "B-Format (5\" \u00d7 7.8\")", 128.5, 198.1},
    {"royal", "Royal (6.14\" \u00d7 9.21\")", 156.0, 234.0},
    {"a5", "A5 (148 \u00d7 210 mm)", 148.0, 210.0},
}};

// Print margins below half an inch risk being trimmed off.
constexpr double k_min_margin_mm = 12.7;

}  // namespace

std::string_view font_family_name(PdfFontFamily family) {
  switch (family) {
    case PdfFontFamily::eb_garamond:
      return "EB Garamond";
    case PdfFontFamily::cormorant_garamond:
      return "Cormorant Garamond";
    case PdfFontFamily::inter:
      return "Inter";
    case PdfFontFamily::source_code_pro:
      return "Source Code Pro";
    case PdfFontFamily::literata:
      return "Literata";
  }
  // The switch names every enumerator, so this is reached only by a value cast from outside the
  // enum.
  return "EB Garamond";
}

std::span<const TrimSize> trim_sizes() { return k_trim_sizes; }

ThemeId resolve_theme_id(std::string_view id) {
  const std::string key = ascii_lower(unicode::trim_whitespace(id));
  // The table spells this id with a hyphen, so the joined spelling needs a match of its own.
  if (key == "bookclub") return ThemeId::book_club;
  const auto& rows = theme_rows();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // The row's position becomes the enum value, and theme_record casts it back to an index. A new
    // theme must therefore take the same place in `ThemeId` and in the table: "modern" is row 2
    // and ThemeId::modern is 2.
    if (rows[i].id == key) return static_cast<ThemeId>(i);
  }
  return ThemeId::classic;
}

const Theme& theme_record(ThemeId id) { return theme_rows()[static_cast<std::size_t>(id)].layout; }

std::string_view theme_stylesheet(std::string_view theme_id) {
  const ThemeRow& row = theme_rows()[static_cast<std::size_t>(resolve_theme_id(theme_id))];
  const embedded::EmbeddedFile* sheet = embedded::export_themes.find(row.stylesheet);
  // Every row names a sheet of src/export/themes; the build embeds them all.
  return sheet ? sheet->data : std::string_view{};
}

std::optional<TrimSize> parse_trim_size(std::string_view text) {
  std::string key = ascii_lower(unicode::trim_whitespace(text));
  // Lets "US_Trade" match: lower-cased it is "us_trade", and here it becomes "us-trade".
  std::replace(key.begin(), key.end(), '_', '-');
  for (const TrimSize& t : k_trim_sizes) {
    if (t.id == key) return t;
  }
  return std::nullopt;
}

Theme theme_for_export(std::string_view theme_id, const std::optional<TrimSize>& trim) {
  Theme t = theme_record(resolve_theme_id(theme_id));
  if (!trim) return t;
  // Both factors must be taken before the page size is overwritten below, or they would come out
  // as 1. Classic on a pocket page gives sx = 127 / 152.4 = 0.833 and sy = 203.2 / 228.6 = 0.889.
  const double sx = trim->width_mm / t.page_width;
  const double sy = trim->height_mm / t.page_height;
  t.page_width = trim->width_mm;
  t.page_height = trim->height_mm;
  // Top and bottom follow the height, left and right the width; font sizes, indents and spacing
  // stay as the theme has them. Modern's right margin on a pocket page becomes 16 × 0.833 = 13.3
  // mm, just above the floor of 12.7, so a narrower page or a smaller margin in the table would
  // soon meet it.
  t.margin_top = std::max(t.margin_top * sy, k_min_margin_mm);
  t.margin_bottom = std::max(t.margin_bottom * sy, k_min_margin_mm);
  t.margin_left = std::max(t.margin_left * sx, k_min_margin_mm);
  t.margin_right = std::max(t.margin_right * sx, k_min_margin_mm);
  return t;
}

}  // namespace korvi::exporter
