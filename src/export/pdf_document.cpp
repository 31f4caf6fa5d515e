/*
 * Lays a book out as one flat list of PDF elements plus a page setup, ready for rendering.
 * build_pdf_document loads the fonts, sets the page, then lets the title page and each section
 * append to the same list, so the order of the calls is the order in the book. Sections are
 * remembered as positions in that list, so nothing may be inserted before them afterwards.
 */
#include "export/pdf_document.hpp"

#include "base/unicode/unicode.hpp"
#include "export/pdf_fonts.hpp"
#include "export/tiptap_to_pdf.hpp"

namespace korvi::exporter {
namespace {

constexpr double k_bleed_mm = 3.175;

PdfParagraph styled(std::string text, PdfAlign align, std::uint8_t size, bool bold, bool italic) {
  PdfParagraph p;
  p.text = std::move(text);
  p.align = align;
  p.size = size;
  p.bold = bold;
  p.italic = italic;
  return p;
}

PdfParagraph ornament(std::string text, PdfAlign align, std::uint8_t size) {
  PdfParagraph p = styled(std::move(text), align, size, false, false);
  p.ornament = true;
  return p;
}

// Appends five elements and ends with a page break, so the first section needs none of its own.
// The title is four sizes above heading 1, for example 22 when that is 18.
void title_page(const Theme& theme, std::string_view title, std::string_view author,
                std::vector<PdfElement>& out) {
  out.emplace_back(PdfGap{4});
  const auto title_size = static_cast<std::uint8_t>(theme.heading1_size + 4);
  if (theme.chapter_style.kind == ChapterStyleKind::ornamented) {
    out.emplace_back(styled(unicode::to_upper(title), PdfAlign::center, title_size, false, false));
  } else {
    out.emplace_back(styled(std::string(title), PdfAlign::center, title_size, true, false));
  }
  out.emplace_back(PdfGap{1.5});
  out.emplace_back(
      styled(std::string(author), PdfAlign::center, theme.heading2_size, false, false));
  out.emplace_back(PdfPageBreak{});
}

}  // namespace

// Copies the theme's page and, with bleed, widens it on the right, top and bottom but not on the
// left: 100 x 200 becomes 103.175 x 206.35. The margins on those three sides grow by the same
// amount, so the text area keeps its size and its distance from the trimmed edge.
PdfPageSetup page_setup_for(const Theme& theme) {
  PdfPageSetup page;
  page.width = theme.page_width;
  page.height = theme.page_height;
  page.margin_top = theme.margin_top;
  page.margin_right = theme.margin_right;
  page.margin_bottom = theme.margin_bottom;
  page.margin_left = theme.margin_left;
  if (theme.bleed) {
    page.width += k_bleed_mm;
    page.height += 2 * k_bleed_mm;
    page.margin_top += k_bleed_mm;
    page.margin_right += k_bleed_mm;
    page.margin_bottom += k_bleed_mm;
  }
  page.base_size = theme.body_size;
  page.line_spacing = theme.line_spacing;
  page.family = theme.font_family;
  return page;
}

// Appends only the heading and its decoration; the space around it is added by build_pdf_document.
void chapter_opening(const Theme& theme, std::string_view title, std::vector<PdfElement>& out) {
  const std::string t(title);
  switch (theme.chapter_style.kind) {
    case ChapterStyleKind::centered_bold:
      out.emplace_back(styled(t, PdfAlign::center, theme.heading1_size, true, false));
      break;
    case ChapterStyleKind::centered_italic:
      out.emplace_back(styled(t, PdfAlign::center, theme.heading1_size, false, true));
      break;
    case ChapterStyleKind::left_with_rule: {
      out.emplace_back(styled(t, PdfAlign::left, theme.heading1_size, true, false));
      out.emplace_back(PdfGap{0.2});
      std::string rule;
      // Twenty box-drawing dashes joined into one line of text serve as the rule, so its length
      // follows from the font size of 8.
      for (int i = 0; i < 20; ++i) rule += "\u2500";
      out.emplace_back(ornament(rule, PdfAlign::left, 8));
      break;
    }
    case ChapterStyleKind::left_uppercase:
      out.emplace_back(
          styled(unicode::to_upper(t), PdfAlign::left, theme.heading1_size, true, false));
      break;
    case ChapterStyleKind::ornamented: {
      const std::string& mark = theme.chapter_style.ornament;
      out.emplace_back(ornament(mark, PdfAlign::center, theme.body_size));
      out.emplace_back(PdfGap{0.5});
      out.emplace_back(
          styled(unicode::to_upper(t), PdfAlign::center, theme.heading1_size, false, false));
      out.emplace_back(PdfGap{0.3});
      out.emplace_back(ornament(mark, PdfAlign::center, theme.body_size));
      break;
    }
  }
}

Result<PdfDocument> build_pdf_document(std::string_view title, std::string_view author,
                                       const std::vector<PdfSection>& sections,
                                       const Theme& theme) {
  // Comes first so that a missing font family fails before any layout is done.
  TRY(load_font_family(theme.font_family));

  PdfDocument doc;
  doc.page = page_setup_for(theme);
  title_page(theme, title, author, doc.elements);
  for (std::size_t i = 0; i < sections.size(); ++i) {
    const PdfSection& section = sections[i];
    if (i > 0 && theme.page_break_between_sections) doc.elements.emplace_back(PdfPageBreak{});
    // Recorded after the page break and before the gap, so the position is that of the section's
    // own first element: 5 for the first section, after the title page's five.
    doc.sections.push_back({doc.elements.size(), section.title});
    if (section.type == "chapter") {
      doc.elements.emplace_back(PdfGap{theme.chapter_space_before});
      chapter_opening(theme, section.title, doc.elements);
      doc.elements.emplace_back(PdfGap{1});
      document_to_pdf_elements(section.document, theme, doc.elements, section.title);
    } else {
      // Sections that are not chapters get no printed opening; here their title goes only into
      // doc.sections.
      doc.elements.emplace_back(PdfGap{2});
      document_to_pdf_elements(section.document, theme, doc.elements);
    }
  }
  return doc;
}

}  // namespace korvi::exporter
