#include "export/pdf_render.hpp"

#include <cairo-pdf.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <thread>

#include "base/shown_text.hpp"
#include "base/unicode/unicode.hpp"
#include "export/pdf_fonts.hpp"
#include "export/pdf_join.hpp"

namespace korvi::exporter {
namespace {

constexpr double k_points_per_mm = 72.0 / 25.4;

// Pango's line breaking slows down more than linearly with the length of a
// paragraph, so a very long one is laid out in pieces of about this many
// bytes; each piece starts where the last whole line of the one before it
// began, so the lines come out as if the paragraph had been laid out whole.
constexpr std::size_t k_piece_bytes = 16 * 1024;

// The most threads that lay out and draw parts of a book at once; whole
// chunks are the unit of work.
constexpr unsigned k_max_threads = 8;

// How many characters without a glyph an error names.
constexpr std::size_t k_missing_named = 5;

cairo_status_t append_to_string(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

template <class T, void (*Free)(T*)>
struct Deleter {
  void operator()(T* p) const { Free(p); }
};
void unref_object(void* p) { g_object_unref(p); }
using SurfacePtr =
    std::unique_ptr<cairo_surface_t, Deleter<cairo_surface_t, cairo_surface_destroy>>;
using CairoPtr = std::unique_ptr<cairo_t, Deleter<cairo_t, cairo_destroy>>;
using FontDescPtr = std::unique_ptr<PangoFontDescription,
                                    Deleter<PangoFontDescription, pango_font_description_free>>;
using AttrListPtr = std::unique_ptr<PangoAttrList, Deleter<PangoAttrList, pango_attr_list_unref>>;
using ObjectPtr = std::unique_ptr<void, Deleter<void, unref_object>>;

// Outline glyphs at 72 units per inch without hinting: the layout is the
// same whatever the screen, the system's settings or the thread.
ObjectPtr new_context(PangoFontMap* map) {
  PangoContext* ctx = pango_font_map_create_context(map);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  pango_cairo_context_set_font_options(ctx, options);
  cairo_font_options_destroy(options);
  pango_cairo_context_set_resolution(ctx, 72.0);
  return ObjectPtr(ctx);
}

// One line ready to draw: where its baseline starts on its page.
struct PlacedLine {
  PangoLayoutLine* line = nullptr;  // owned by a layout of its chunk
  double x = 0, baseline = 0;
  bool ornament = false;
};

struct LaidOutPage {
  std::vector<PlacedLine> lines;
};

// A run of elements that starts on a new page: the title page, or one
// section with everything up to the next page break.
struct Chunk {
  std::size_t first = 0, end = 0;  // element indices
  std::vector<ObjectPtr> layouts;  // keep the placed lines alive
  std::vector<LaidOutPage> pages;
  std::string error;
};

// The fonts and pango context of one layout thread.
class ThreadFonts {
 public:
  explicit ThreadFonts(PdfFontFamily family) : family_(family) {
    map_.reset(new_export_font_map(family));
    if (map_) context_ = new_context(static_cast<PangoFontMap*>(map_.get()));
    const std::string families = font_family_list(family);
    for (int i = 0; i < 4; ++i) {
      PangoFontDescription* d = pango_font_description_new();
      pango_font_description_set_family(d, families.c_str());
      pango_font_description_set_weight(d, (i & 1) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
      pango_font_description_set_style(d, (i & 2) ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
      faces_[i].reset(d);
    }
  }

  bool ok() const { return context_ != nullptr; }

  // A layout of `text` in the paragraph's style, wrapped to `width` points.
  // Falls back to the system's fonts when an embedded face lacks a glyph;
  // null with `missing` filled when no font has one.
  ObjectPtr layout(std::string_view text, const PdfParagraph& p, std::size_t offset, double size,
                   double width, std::string& missing) {
    ObjectPtr layout =
        make_layout(static_cast<PangoContext*>(context_.get()), text, p, offset, size, width);
    if (pango_layout_get_unknown_glyphs_count(static_cast<PangoLayout*>(layout.get())) == 0)
      return layout;
    if (!fallback_tried_) {
      fallback_tried_ = true;
      fallback_map_.reset(new_fallback_font_map(family_));
      if (fallback_map_)
        fallback_context_ = new_context(static_cast<PangoFontMap*>(fallback_map_.get()));
    }
    if (fallback_context_) {
      ObjectPtr second = make_layout(static_cast<PangoContext*>(fallback_context_.get()), text, p,
                                     offset, size, width);
      if (pango_layout_get_unknown_glyphs_count(static_cast<PangoLayout*>(second.get())) == 0)
        return second;
      layout = std::move(second);
    }
    missing = missing_characters(static_cast<PangoLayout*>(layout.get()));
    return nullptr;
  }

 private:
  ObjectPtr make_layout(PangoContext* ctx, std::string_view text, const PdfParagraph& p,
                        std::size_t offset, double size, double width) {
    auto* layout = pango_layout_new(ctx);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    PangoFontDescription* desc = faces_[(p.bold ? 1 : 0) | (p.italic ? 2 : 0)].get();
    pango_font_description_set_size(desc, static_cast<int>(size * PANGO_SCALE));
    pango_layout_set_font_description(layout, desc);
    pango_layout_set_width(layout, static_cast<int>((width > 1 ? width : 1) * PANGO_SCALE));
    pango_layout_set_alignment(layout, p.align == PdfAlign::center  ? PANGO_ALIGN_CENTER
                                       : p.align == PdfAlign::right ? PANGO_ALIGN_RIGHT
                                                                    : PANGO_ALIGN_LEFT);
    if (!p.spans.empty()) {
      AttrListPtr attrs(pango_attr_list_new());
      for (const PdfSpan& span : p.spans) add_span(attrs.get(), span, offset, text.size());
      pango_layout_set_attributes(layout, attrs.get());
    }
    pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
    return ObjectPtr(layout);
  }

  // The span's part within the piece [offset, offset + length).
  static void add_span(PangoAttrList* attrs, const PdfSpan& span, std::size_t offset,
                       std::size_t length) {
    const std::size_t start = std::max<std::size_t>(span.start, offset);
    const std::size_t end = std::min<std::size_t>(span.end, offset + length);
    if (start >= end) return;
    auto add = [&](PangoAttribute* a) {
      a->start_index = static_cast<guint>(start - offset);
      a->end_index = static_cast<guint>(end - offset);
      pango_attr_list_insert(attrs, a);
    };
    if (span.bold) add(pango_attr_weight_new(PANGO_WEIGHT_BOLD));
    if (span.italic) add(pango_attr_style_new(PANGO_STYLE_ITALIC));
    if (span.underline) add(pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    if (span.strike) add(pango_attr_strikethrough_new(TRUE));
  }

  // The first few characters that came out without a glyph, and their code
  // points: "中文 (U+4E2D U+6587)".
  static std::string missing_characters(PangoLayout* layout) {
    std::vector<char32_t> found;
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    do {
      PangoLayoutRun* run = pango_layout_iter_get_run_readonly(iter);
      if (!run) continue;
      for (int i = 0; i < run->glyphs->num_glyphs && found.size() < k_missing_named; ++i) {
        const PangoGlyph g = run->glyphs->glyphs[i].glyph;
        if (!(g & PANGO_GLYPH_UNKNOWN_FLAG)) continue;
        const auto c = static_cast<char32_t>(g & ~PANGO_GLYPH_UNKNOWN_FLAG);
        if (std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
      }
    } while (found.size() < k_missing_named && pango_layout_iter_next_run(iter));
    pango_layout_iter_free(iter);
    std::string chars, codes;
    for (char32_t c : found) {
      unicode::append_utf8(chars, c);
      char code[16];
      std::snprintf(code, sizeof code, "%sU+%04X", codes.empty() ? "" : " ",
                    static_cast<unsigned>(c));
      codes += code;
    }
    return chars + " (" + codes + ")";
  }

  PdfFontFamily family_;
  ObjectPtr map_, context_;
  bool fallback_tried_ = false;
  ObjectPtr fallback_map_, fallback_context_;
  FontDescPtr faces_[4];
};

// Lays out one chunk into pages: lines are wrapped between the margins at
// their size's line pitch, and a page ends where a line no longer fits.
class ChunkWriter {
 public:
  ChunkWriter(ThreadFonts& fonts, const PdfPageSetup& page, Chunk& out)
      : fonts_(fonts), page_(page), out_(out) {
    top_ = page.margin_top * k_points_per_mm;
    bottom_ = (page.height - page.margin_bottom) * k_points_per_mm;
    left_ = page.margin_left * k_points_per_mm;
    right_ = (page.width - page.margin_right) * k_points_per_mm;
    body_pitch_ = page.base_size * page.line_spacing;
    y_ = top_;
  }

  void gap(double lines) {
    use_page();
    y_ += lines * body_pitch_;
    if (y_ > bottom_) y_ = bottom_;  // the gap ends with the page
  }

  // False with `missing` set when a character has no glyph in any font.
  bool paragraph(const PdfParagraph& p, std::string& missing) {
    use_page();
    const double size = p.size ? *p.size : page_.base_size;
    const double pitch = size * page_.line_spacing;
    const double x0 = left_ + p.inset.left * k_points_per_mm;
    const double width = right_ - p.inset.right * k_points_per_mm - x0;

    y_ += p.inset.top * k_points_per_mm;
    const std::string_view text = p.text;
    std::size_t from = 0;
    do {
      const std::size_t cut = piece_end(text, from);
      ObjectPtr owner = fonts_.layout(text.substr(from, cut - from), p, from, size, width, missing);
      if (!owner) return false;
      auto* layout = static_cast<PangoLayout*>(owner.get());
      const int count = pango_layout_get_line_count(layout);
      // Unless this is the paragraph's last piece, its last line is laid
      // out again at the head of the next piece.
      const bool more = cut < text.size();
      const int keep = more && count > 1 ? count - 1 : count;
      PangoLayoutIter* iter = pango_layout_get_iter(layout);
      for (int i = 0; i < keep; ++i, pango_layout_iter_next_line(iter))
        place_line(iter, x0, pitch, p.ornament);
      if (more) {
        from = keep < count ? from + static_cast<std::size_t>(
                                         pango_layout_iter_get_line_readonly(iter)->start_index)
                            : cut;
      } else {
        from = text.size();
      }
      pango_layout_iter_free(iter);
      out_.layouts.push_back(std::move(owner));
    } while (from < text.size());
    y_ += p.inset.bottom * k_points_per_mm;
    return true;
  }

 private:
  // The end of the piece that starts at `from`: after a space near the
  // piece size, else at a character boundary.
  static std::size_t piece_end(std::string_view text, std::size_t from) {
    if (text.size() - from <= k_piece_bytes) return text.size();
    std::size_t limit = from + k_piece_bytes;
    const std::size_t space = text.rfind(' ', limit);
    if (space != std::string_view::npos && space > from + k_piece_bytes / 2) return space + 1;
    while (limit > from + 1 && (static_cast<unsigned char>(text[limit]) & 0xC0) == 0x80) --limit;
    return limit;
  }

  void place_line(PangoLayoutIter* iter, double x0, double pitch, bool ornament) {
    PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
    PangoRectangle in_layout;
    pango_layout_iter_get_line_extents(iter, nullptr, &in_layout);
    PangoRectangle own;
    pango_layout_line_get_extents(line, nullptr, &own);
    const double ascent =
        static_cast<double>(pango_layout_iter_get_baseline(iter) - in_layout.y) / PANGO_SCALE;
    const double height = static_cast<double>(in_layout.height) / PANGO_SCALE;

    if (y_ + pitch > bottom_ + 0.01 && line_on_page_) new_page();
    const double baseline = y_ + (pitch - height) / 2 + ascent;
    out_.pages.back().lines.push_back(
        {line, x0 + static_cast<double>(in_layout.x - own.x) / PANGO_SCALE, baseline, ornament});
    line_on_page_ = true;
    y_ += pitch;
  }

  void use_page() {
    if (out_.pages.empty()) out_.pages.emplace_back();
  }

  void new_page() {
    out_.pages.emplace_back();
    y_ = top_;
    line_on_page_ = false;
  }

  ThreadFonts& fonts_;
  const PdfPageSetup& page_;
  Chunk& out_;
  double top_ = 0, bottom_ = 0, left_ = 0, right_ = 0, body_pitch_ = 0, y_ = 0;
  bool line_on_page_ = false;  // a line of text is on this page
};

// The title of the section that element `index` belongs to, for errors.
std::string section_name(const PdfDocument& doc, std::size_t index) {
  std::string name = "the title page";
  for (const PdfSectionStart& s : doc.sections) {
    if (s.first_element > index) break;
    name = "\u201C" + short_prefix(s.title) + "\u201D";
  }
  return name;
}

void lay_out_chunk(const PdfDocument& doc, ThreadFonts& fonts, Chunk& chunk) {
  ChunkWriter writer(fonts, doc.page, chunk);
  for (std::size_t i = chunk.first; i < chunk.end; ++i) {
    const PdfElement& e = doc.elements[i];
    if (const auto* p = std::get_if<PdfParagraph>(&e)) {
      std::string missing;
      if (!writer.paragraph(*p, missing)) {
        chunk.error = "no embedded or installed font can show the characters " + missing + " in " +
                      section_name(doc, i);
        return;
      }
    } else if (const auto* g = std::get_if<PdfGap>(&e)) {
      writer.gap(g->lines);
    }
  }
}

// Every page break starts a new chunk; a chunk holds no page break.
std::vector<Chunk> split_into_chunks(const PdfDocument& doc) {
  std::vector<Chunk> chunks(1);
  for (std::size_t i = 0; i < doc.elements.size(); ++i) {
    if (std::holds_alternative<PdfPageBreak>(doc.elements[i])) {
      chunks.back().end = i;
      chunks.emplace_back();
      chunks.back().first = i + 1;
    }
  }
  chunks.back().end = doc.elements.size();
  return chunks;
}

// Draws the pages of one laid-out chunk after those drawn before. The
// author's text is pure black, so that presses print it solid; ornaments
// and rules keep the theme's dark grey.
void draw_chunk(cairo_t* cr, const Chunk& chunk, bool& first_page) {
  for (const LaidOutPage& page : chunk.pages) {
    if (!first_page) cairo_show_page(cr);
    first_page = false;
    bool ornament = true;
    bool source_set = false;
    for (const PlacedLine& line : page.lines) {
      if (!source_set || line.ornament != ornament) {
        ornament = line.ornament;
        source_set = true;
        if (ornament)
          cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
        else
          cairo_set_source_rgb(cr, 0, 0, 0);
      }
      cairo_move_to(cr, line.x, line.baseline);
      pango_cairo_show_layout_line(cr, line.line);
    }
  }
}

// The size of a chunk's work, for sharing the chunks out: its text, and a
// little for each element.
std::size_t chunk_weight(const PdfDocument& doc, const Chunk& chunk) {
  std::size_t weight = 0;
  for (std::size_t i = chunk.first; i < chunk.end; ++i) {
    weight += 64;
    if (const auto* p = std::get_if<PdfParagraph>(&doc.elements[i])) weight += p->text.size();
  }
  return weight;
}

// One part of the book: a run of whole chunks that one thread lays out and
// draws into a PDF file of its own.
struct Part {
  std::size_t first = 0, end = 0;  // chunk indices
  std::string bytes;
  std::size_t pages = 0;  // drawn
  std::string error;      // the first fault, in book order within the part
};

// Splits the chunks into at most `count` runs of about equal weight, in
// book order, none empty.
std::vector<Part> share_out(const PdfDocument& doc, const std::vector<Chunk>& chunks,
                            std::size_t count) {
  std::vector<std::size_t> weights;
  std::size_t total = 0;
  for (const Chunk& c : chunks) total += weights.emplace_back(chunk_weight(doc, c));
  count = std::max<std::size_t>(1, std::min(count, chunks.size()));
  std::vector<Part> parts;
  std::size_t sum = 0;
  for (std::size_t i = 0; i < chunks.size(); ++i) {
    if (parts.empty() || (parts.size() < count && sum * count >= total * parts.size() &&
                          parts.back().end > parts.back().first)) {
      parts.emplace_back();
      parts.back().first = i;
      parts.back().end = i;
    }
    sum += weights[i];
    parts.back().end = i + 1;
  }
  return parts;
}

// Lays out and draws the chunks of one part with this thread's own fonts,
// letting each chunk's layouts go once it is drawn.
void render_part(const PdfDocument& doc, std::vector<Chunk>& chunks, Part& part) {
  ThreadFonts fonts(doc.page.family);
  if (!fonts.ok()) {
    part.error = "the fonts are not loaded";
    return;
  }
  const SurfacePtr surface(cairo_pdf_surface_create_for_stream(append_to_string, &part.bytes,
                                                               doc.page.width * k_points_per_mm,
                                                               doc.page.height * k_points_per_mm));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
    part.error = cairo_status_to_string(cairo_surface_status(surface.get()));
    return;
  }
  {
    const CairoPtr cr(cairo_create(surface.get()));
    bool first_page = true;
    for (std::size_t i = part.first; i < part.end; ++i) {
      Chunk& chunk = chunks[i];
      lay_out_chunk(doc, fonts, chunk);
      if (!chunk.error.empty()) {
        part.error = chunk.error;
        return;
      }
      part.pages += chunk.pages.size();
      draw_chunk(cr.get(), chunk, first_page);
      chunk.pages.clear();  // cairo holds what it still needs of the fonts
      chunk.layouts.clear();
    }
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) {
      part.error = cairo_status_to_string(cairo_status(cr.get()));
      return;
    }
  }
  cairo_surface_finish(surface.get());
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
    part.error = cairo_status_to_string(cairo_surface_status(surface.get()));
}

// Renders the book in `count` parts at once (chapters start on new pages,
// so each part is laid out on its own) and joins them. Empty when the join
// cannot vouch for the result: the caller then renders in one part.
Result<std::optional<std::string>> render_in_parts(const PdfDocument& doc, std::size_t count) {
  std::vector<Chunk> chunks = split_into_chunks(doc);
  std::vector<Part> parts = share_out(doc, chunks, count);
  {
    std::vector<std::thread> threads;
    for (std::size_t p = 1; p < parts.size(); ++p)
      threads.emplace_back([&, p] { render_part(doc, chunks, parts[p]); });
    render_part(doc, chunks, parts[0]);
    for (std::thread& t : threads) t.join();
  }
  // The first fault in book order is the one reported; nothing is written,
  // as the bytes are only in memory.
  for (const Part& part : parts) {
    if (!part.error.empty()) return fail(part.error);
  }
  // A part without pages still gets a blank one from cairo: leave it out.
  std::vector<std::string_view> drawn;
  std::size_t pages = 0;
  for (const Part& part : parts) {
    if (part.pages == 0) continue;
    drawn.emplace_back(part.bytes);
    pages += part.pages;
  }
  if (drawn.empty()) return std::optional<std::string>(std::move(parts[0].bytes));
  if (drawn.size() == 1) return std::optional<std::string>(std::string(drawn[0]));
  auto joined = join_pdf_parts(drawn);
  // cairo leaves out a blank last page of a part: then the pages are not
  // all there, and the book is rendered again in one part.
  if (!joined || joined->pages != pages) return std::optional<std::string>();
  return std::optional<std::string>(std::move(joined->bytes));
}

}  // namespace

void warm_up_pdf_fonts(PdfFontFamily family) {
  if (!load_font_family(family)) return;
  ThreadFonts fonts(family);
  if (!fonts.ok()) return;
  PdfParagraph probe;
  probe.text = "A";
  std::string missing;
  (void)fonts.layout(probe.text, probe, 0, 10, 100, missing);
}

Result<std::string> render_pdf(const PdfDocument& doc) {
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t count = std::min(cores, k_max_threads);
  if (count > 1) {
    auto parts = render_in_parts(doc, count);
    if (!parts) return parts.take_error();
    if (*parts) return std::move(**parts);
  }
  auto whole = render_in_parts(doc, 1);
  if (!whole) return whole.take_error();
  if (!*whole) return fail("the pages could not be drawn");
  return std::move(**whole);
}

}  // namespace korvi::exporter
