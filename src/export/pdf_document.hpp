#pragma once
// The whole book as a PDF flow: page set-up from the theme, the title page,
// chapter openings and the sections' content.
#include <string>
#include <string_view>
#include <vector>

#include "base/json_value.hpp"
#include "base/result.hpp"
#include "export/pdf_elements.hpp"
#include "export/themes.hpp"

namespace korvi::exporter {

struct PdfSection {
  std::string title;
  json::Value document;
  std::string type;  // "front-matter", "chapter" or "back-matter"
};

// The page set-up of a theme; with `bleed` the page grows by the bleed and
// so do the top, right and bottom margins.
PdfPageSetup page_setup_for(const Theme& theme);

// The elements that open a chapter titled `title` in the theme's style.
void chapter_opening(const Theme& theme, std::string_view title, std::vector<PdfElement>& out);

// Lays out the book; fails only when a face of the theme's family cannot be
// loaded ("PDF font (regular): ..." and so on): nothing in a document is an
// error.
Result<PdfDocument> build_pdf_document(std::string_view title, std::string_view author,
                                       const std::vector<PdfSection>& sections, const Theme& theme);

}  // namespace korvi::exporter
