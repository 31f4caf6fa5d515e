#pragma once
// The laid-out book before rendering: the page set-up and a flow of
// paragraphs, gaps and page breaks. The renderer breaks paragraphs into lines
// and lines into pages; everything else is decided here.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "export/themes.hpp"

namespace korvi::exporter {

enum class PdfAlign : std::uint8_t { left, center, right };

// Extra space around a paragraph, in millimetres.
struct PdfInset {
  double top = 0, right = 0, bottom = 0, left = 0;
  friend bool operator==(const PdfInset&, const PdfInset&) = default;
};

// Emphasis of a part of a paragraph's text, as byte offsets [start, end).
struct PdfSpan {
  std::uint32_t start = 0, end = 0;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strike = false;
  friend bool operator==(const PdfSpan&, const PdfSpan&) = default;
};

struct PdfParagraph {
  std::string text;
  PdfAlign align = PdfAlign::left;
  std::optional<std::uint8_t> size;  // none: the base size
  bool bold = false;                 // the whole paragraph
  bool italic = false;               // the whole paragraph
  // A theme's ornament or rule: keeps the theme's grey, while the author's
  // text is printed in solid black.
  bool ornament = false;
  std::vector<PdfSpan> spans;  // inline emphasis, in text order, not overlapping
  PdfInset inset;
  friend bool operator==(const PdfParagraph&, const PdfParagraph&) = default;
};

// Empty space of `lines` body lines (may be fractional).
struct PdfGap {
  double lines = 0;
  friend bool operator==(const PdfGap&, const PdfGap&) = default;
};

struct PdfPageBreak {
  friend bool operator==(const PdfPageBreak&, const PdfPageBreak&) = default;
};

using PdfElement = std::variant<PdfParagraph, PdfGap, PdfPageBreak>;

// Millimetres; sizes in points.
struct PdfPageSetup {
  double width = 0, height = 0;
  double margin_top = 0, margin_right = 0, margin_bottom = 0, margin_left = 0;
  std::uint8_t base_size = 11;
  double line_spacing = 1;
  PdfFontFamily family = PdfFontFamily::eb_garamond;
};

// Where a section's elements begin, so that a fault in the text can name it.
struct PdfSectionStart {
  std::size_t first_element = 0;
  std::string title;
};

struct PdfDocument {
  PdfPageSetup page;
  std::vector<PdfElement> elements;
  std::vector<PdfSectionStart> sections;  // in element order
};

}  // namespace korvi::exporter
