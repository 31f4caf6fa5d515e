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

struct PdfParagraph {
  std::string text;
  PdfAlign align = PdfAlign::left;
  std::optional<std::uint8_t> size;  // none: the base size
  bool bold = false;
  bool italic = false;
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

struct PdfDocument {
  PdfPageSetup page;
  std::vector<PdfElement> elements;
};

}  // namespace korvi::exporter
