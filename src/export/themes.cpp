#include <algorithm>
#include <array>

#include "export/text_utils.hpp"
#include "export/themes.hpp"
#include "base/unicode/unicode.hpp"

namespace korvi::exporter {
namespace {

// Three bullets with two spaces between each.
constexpr const char* k_bullets = "\u2022  \u2022  \u2022";

Theme make_classic() {
  Theme t;
  t.name = "Classic";
  t.scene_break = k_bullets;
  t.chapter_style = {ChapterStyleKind::centered_bold, {}};
  t.page_width = 152.4; t.page_height = 228.6;
  t.margin_top = 20; t.margin_bottom = 20; t.margin_left = 22; t.margin_right = 18;
  t.line_spacing = 1.4; t.paragraph_indent = 8; t.paragraph_spacing = 2;
  t.chapter_space_before = 3; t.blockquote_indent = 10;
  t.indent_paragraphs = true;
  t.font_family = PdfFontFamily::eb_garamond;
  t.body_size = 11; t.heading1_size = 22; t.heading2_size = 16; t.heading3_size = 13;
  return t;
}

Theme make_literary() {
  Theme t;
  t.name = "Literary";
  t.scene_break = "\u2766";
  t.chapter_style = {ChapterStyleKind::ornamented, "\u2766"};
  t.page_width = 156.0; t.page_height = 234.0;
  t.margin_top = 24; t.margin_bottom = 24; t.margin_left = 25; t.margin_right = 20;
  t.line_spacing = 1.5; t.paragraph_indent = 10; t.paragraph_spacing = 2;
  t.chapter_space_before = 4; t.blockquote_indent = 14;
  t.scene_break_size = 14;
  t.indent_paragraphs = true;
  t.font_family = PdfFontFamily::cormorant_garamond;
  t.body_size = 12; t.heading1_size = 20; t.heading2_size = 16; t.heading3_size = 13;
  return t;
}

Theme make_modern() {
  Theme t;
  t.name = "Modern";
  t.scene_break = "\u2014";
  t.chapter_style = {ChapterStyleKind::left_with_rule, {}};
  t.page_width = 152.4; t.page_height = 228.6;
  t.margin_top = 18; t.margin_bottom = 18; t.margin_left = 20; t.margin_right = 16;
  t.line_spacing = 1.5; t.paragraph_indent = 0; t.paragraph_spacing = 3;
  t.chapter_space_before = 2.5; t.blockquote_indent = 12;
  t.indent_paragraphs = false;
  t.font_family = PdfFontFamily::inter;
  t.body_size = 11; t.heading1_size = 24; t.heading2_size = 18; t.heading3_size = 14;
  return t;
}

Theme make_manuscript() {
  Theme t;
  t.name = "Manuscript";
  t.scene_break = "#";
  t.chapter_style = {ChapterStyleKind::left_uppercase, {}};
  t.page_width = 152.4; t.page_height = 228.6;
  t.margin_top = 25.4; t.margin_bottom = 25.4; t.margin_left = 25.4; t.margin_right = 25.4;
  t.line_spacing = 2.0; t.paragraph_indent = 12; t.paragraph_spacing = 0;
  t.chapter_space_before = 4; t.blockquote_indent = 12;
  t.indent_paragraphs = true;
  t.font_family = PdfFontFamily::source_code_pro;
  t.body_size = 12; t.heading1_size = 12; t.heading2_size = 12; t.heading3_size = 12;
  return t;
}

Theme make_book_club() {
  Theme t;
  t.name = "Book Club";
  t.scene_break = k_bullets;
  t.chapter_style = {ChapterStyleKind::centered_italic, {}};
  t.page_width = 139.7; t.page_height = 215.9;
  t.margin_top = 18; t.margin_bottom = 18; t.margin_left = 20; t.margin_right = 16;
  t.line_spacing = 1.45; t.paragraph_indent = 8; t.paragraph_spacing = 2;
  t.chapter_space_before = 3; t.blockquote_indent = 10;
  t.indent_paragraphs = true;
  t.font_family = PdfFontFamily::literata;
  t.body_size = 11; t.heading1_size = 20; t.heading2_size = 15; t.heading3_size = 12;
  return t;
}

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
    case PdfFontFamily::eb_garamond: return "EB Garamond";
    case PdfFontFamily::cormorant_garamond: return "Cormorant Garamond";
    case PdfFontFamily::inter: return "Inter";
    case PdfFontFamily::source_code_pro: return "Source Code Pro";
    case PdfFontFamily::literata: return "Literata";
  }
  return "EB Garamond";
}

std::span<const TrimSize> trim_sizes() { return k_trim_sizes; }

ThemeId resolve_theme_id(std::string_view id) {
  const std::string key = ascii_lower(unicode::trim_whitespace(id));
  if (key == "modern") return ThemeId::modern;
  if (key == "literary") return ThemeId::literary;
  if (key == "book-club" || key == "bookclub") return ThemeId::book_club;
  if (key == "manuscript") return ThemeId::manuscript;
  return ThemeId::classic;
}

const Theme& theme_record(ThemeId id) {
  static const std::array<Theme, 5> themes{make_classic(), make_literary(), make_modern(),
                                           make_manuscript(), make_book_club()};
  return themes[static_cast<std::size_t>(id)];
}

std::optional<TrimSize> parse_trim_size(std::string_view text) {
  std::string key = ascii_lower(unicode::trim_whitespace(text));
  std::replace(key.begin(), key.end(), '_', '-');
  for (const TrimSize& t : k_trim_sizes) {
    if (t.id == key) return t;
  }
  return std::nullopt;
}

Theme theme_for_export(std::string_view theme_id, const std::optional<TrimSize>& trim) {
  Theme t = theme_record(resolve_theme_id(theme_id));
  if (!trim) return t;
  const double sx = trim->width_mm / t.page_width;
  const double sy = trim->height_mm / t.page_height;
  t.page_width = trim->width_mm;
  t.page_height = trim->height_mm;
  t.margin_top = std::max(t.margin_top * sy, k_min_margin_mm);
  t.margin_bottom = std::max(t.margin_bottom * sy, k_min_margin_mm);
  t.margin_left = std::max(t.margin_left * sx, k_min_margin_mm);
  t.margin_right = std::max(t.margin_right * sx, k_min_margin_mm);
  return t;
}

}  // namespace korvi::exporter
