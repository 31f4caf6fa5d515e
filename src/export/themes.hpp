#pragma once
// Export themes and trim sizes: the compiled-in layout data shared by the EPUB
// style sheets and the PDF layout, and the rules that turn a manifest's
// `theme` and `trimSize` texts into them.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace korvi::exporter {

enum class ChapterStyleKind : std::uint8_t {
  centered_bold,
  centered_italic,
  left_with_rule,
  left_uppercase,
  ornamented,
};

// How a chapter opens in the PDF; `ornament` is used only by `ornamented`.
struct ChapterStyle {
  ChapterStyleKind kind = ChapterStyleKind::centered_bold;
  std::string ornament;
};

enum class PdfFontFamily : std::uint8_t {
  eb_garamond,
  cormorant_garamond,
  inter,
  source_code_pro,
  literata,
};

// The family name the embedded faces carry ("EB Garamond", ...).
std::string_view font_family_name(PdfFontFamily family);

enum class ThemeId : std::uint8_t { classic, literary, modern, manuscript, book_club };

// Lengths in millimetres, sizes in whole points, spaces in lines.
struct Theme {
  std::string name;
  std::string scene_break;
  ChapterStyle chapter_style;
  double page_width = 0;
  double page_height = 0;
  double margin_top = 0;
  double margin_bottom = 0;
  double margin_left = 0;
  double margin_right = 0;
  double line_spacing = 1;
  double paragraph_indent = 0;
  double paragraph_spacing = 0;  // tenths of a line
  double chapter_space_before = 0;
  double blockquote_indent = 0;
  std::optional<std::uint8_t> scene_break_size{};
  bool page_break_between_sections = true;
  bool indent_paragraphs = true;
  bool bleed = false;
  PdfFontFamily font_family = PdfFontFamily::eb_garamond;
  std::uint8_t body_size = 11;
  std::uint8_t heading1_size = 22;
  std::uint8_t heading2_size = 16;
  std::uint8_t heading3_size = 13;
};

struct TrimSize {
  std::string_view id;
  std::string_view label;
  double width_mm;
  double height_mm;
};

// The seven trim sizes in the order the page offers them.
std::span<const TrimSize> trim_sizes();

// A manifest theme value to its theme: trimmed, lower-cased; unknown → classic.
ThemeId resolve_theme_id(std::string_view id);

// The theme's own record, with its own page size.
const Theme& theme_record(ThemeId id);

// `trimSize` text (trimmed, lower-cased, "_" read as "-") to its entry, or none.
std::optional<TrimSize> parse_trim_size(std::string_view text);

// The theme for an export: with a trim size the page takes that size and the
// margins scale with it (never below half an inch).
Theme theme_for_export(std::string_view theme_id, const std::optional<TrimSize>& trim);

// The EPUB style sheet of the theme that `theme_id` names.
std::string_view theme_stylesheet(std::string_view theme_id);

}  // namespace korvi::exporter
