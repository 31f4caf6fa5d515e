#pragma once
// Renders a laid-out PDF flow with cairo and pango: lines are wrapped between
// the margins at the size's line pitch, pages break where a line no longer
// fits, and each face used is embedded once, as a subset.
#include <string>
#include <vector>

#include "base/result.hpp"
#include "export/pdf_elements.hpp"
#include "model/export_answers.hpp"

namespace korvi::exporter {

// Loads the faces of `family` and lets fontconfig and pango finish starting,
// which takes a moment, so that rendering can begin at once. Meant to run on
// a thread of its own while the book is read; a fault shows again, and is
// reported, when the document is built.
void warm_up_pdf_fonts(PdfFontFamily family);

struct RenderedPdf {
  std::string bytes;  // the PDF file
  // Characters no embedded or fallback face has, printed as the face's
  // missing-glyph box: each once, in book order, with the section it is
  // first in.
  std::vector<MissingCharacter> missing;
};

// The PDF of a laid-out book; the fonts of `doc.page.family` must be loaded
// (load_font_family). The error is cairo's.
Result<RenderedPdf> render_pdf(const PdfDocument& doc);

}  // namespace korvi::exporter
