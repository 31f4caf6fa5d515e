#include "export/pdf_render.hpp"

#include <cairo-pdf.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "base/unicode/unicode.hpp"
#include "export/pdf_fonts.hpp"

namespace korvi::exporter {
namespace {

constexpr double k_points_per_mm = 72.0 / 25.4;

// Pango's line breaking slows down more than linearly with the length of a
// paragraph, so a very long one is laid out in pieces of about this many
// bytes; each piece starts where the last whole line of the one before it
// began, so the lines come out as if the paragraph had been laid out whole.
constexpr std::size_t k_piece_bytes = 16 * 1024;

// The most threads that lay out parts of a book at once; whole chunks are
// the unit of work. The pages are drawn into the one PDF in turn, and that
// drawing, not the layout, sets the pace: more threads only compete with it
// for cairo's font caches and the allocator (3 was fastest on 8 cores).
constexpr unsigned k_max_threads = 3;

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
  // Characters no face has, each once, with the element they are first in.
  std::vector<std::pair<char32_t, std::size_t>> missing;
};

// The fonts and pango context of one layout thread.
class ThreadFonts {
 public:
  explicit ThreadFonts(PdfFontFamily family) : family_(family) {
    map_.reset(new_export_font_map(family));
    if (map_) context_ = new_context(static_cast<PangoFontMap*>(map_.get()));
    // The embedded faces: the family, then DejaVu Sans for the signs it
    // lacks. Falling back, the family and then whichever face has the
    // character, in the paragraph's weight and slant where one has it.
    describe(faces_, font_family_list(family));
    describe(fallback_faces_, std::string(font_family_name(family)));
  }

  bool ok() const { return context_ != nullptr; }

  // A layout of `text` in the paragraph's style, wrapped to `width` points.
  // Falls back to the fallback faces when an embedded face lacks a glyph; a
  // character no face has is printed as the missing-glyph box and added to
  // `missing`.
  ObjectPtr layout(std::string_view text, const PdfParagraph& p, std::size_t offset, double size,
                   double width, std::vector<char32_t>& missing) {
    ObjectPtr layout = make_layout(static_cast<PangoContext*>(context_.get()), faces_, text, p,
                                   offset, size, width);
    if (pango_layout_get_unknown_glyphs_count(static_cast<PangoLayout*>(layout.get())) == 0)
      return layout;
    if (!fallback_tried_) {
      fallback_tried_ = true;
      fallback_map_.reset(new_fallback_font_map(family_));
      if (fallback_map_)
        fallback_context_ = new_context(static_cast<PangoFontMap*>(fallback_map_.get()));
    }
    if (fallback_context_) {
      layout = make_layout(static_cast<PangoContext*>(fallback_context_.get()), fallback_faces_,
                           text, p, offset, size, width);
    }
    show_missing_glyphs(static_cast<PangoLayout*>(layout.get()), missing);
    return layout;
  }

 private:
  using Faces = FontDescPtr[4];

  static void describe(Faces& faces, const std::string& families) {
    for (int i = 0; i < 4; ++i) {
      PangoFontDescription* d = pango_font_description_new();
      pango_font_description_set_family(d, families.c_str());
      pango_font_description_set_weight(d, (i & 1) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
      pango_font_description_set_style(d, (i & 2) ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
      faces[i].reset(d);
    }
  }

  static ObjectPtr make_layout(PangoContext* ctx, Faces& faces, std::string_view text,
                               const PdfParagraph& p, std::size_t offset, double size,
                               double width) {
    auto* layout = pango_layout_new(ctx);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    PangoFontDescription* desc = faces[(p.bold ? 1 : 0) | (p.italic ? 2 : 0)].get();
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

  // Characters without a glyph in any face print as the face's own
  // missing-glyph box (its glyph 0), which keeps the character in the
  // PDF's text, rather than as a box of hexadecimal digits; each is noted.
  static void show_missing_glyphs(PangoLayout* layout, std::vector<char32_t>& missing) {
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    do {
      PangoLayoutRun* run = pango_layout_iter_get_run_readonly(iter);
      if (!run) continue;
      for (int i = 0; i < run->glyphs->num_glyphs; ++i) {
        PangoGlyph& g = run->glyphs->glyphs[i].glyph;
        if (g == PANGO_GLYPH_EMPTY || !(g & PANGO_GLYPH_UNKNOWN_FLAG)) continue;
        const auto c = static_cast<char32_t>(g & ~PANGO_GLYPH_UNKNOWN_FLAG);
        const bool character = c <= 0x10FFFF;  // not pango's mark of bad input
        if (character && std::find(missing.begin(), missing.end(), c) == missing.end())
          missing.push_back(c);
        g = 0;
      }
    } while (pango_layout_iter_next_run(iter));
    pango_layout_iter_free(iter);
  }

  PdfFontFamily family_;
  ObjectPtr map_, context_;
  bool fallback_tried_ = false;
  ObjectPtr fallback_map_, fallback_context_;
  Faces faces_, fallback_faces_;
};

// Lays out one chunk into pages: lines are wrapped between the margins at
// their size's line pitch, and a page ends where a line no longer fits.
class ChunkWriter {
 public:
  // `pages_full` is called whenever the chunk's pages so far are full, with
  // every layout they hold placed; it may draw them and let them go.
  ChunkWriter(ThreadFonts& fonts, const PdfPageSetup& page, Chunk& out,
              const std::function<void()>& pages_full)
      : fonts_(fonts), page_(page), out_(out), pages_full_(pages_full) {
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

  // Characters no face has are added to `missing`.
  void paragraph(const PdfParagraph& p, std::vector<char32_t>& missing) {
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
    pages_full_();
    out_.pages.emplace_back();
    y_ = top_;
    line_on_page_ = false;
  }

  ThreadFonts& fonts_;
  const PdfPageSetup& page_;
  Chunk& out_;
  const std::function<void()>& pages_full_;
  double top_ = 0, bottom_ = 0, left_ = 0, right_ = 0, body_pitch_ = 0, y_ = 0;
  bool line_on_page_ = false;  // a line of text is on this page
};

void lay_out_chunk(const PdfDocument& doc, ThreadFonts& fonts, Chunk& chunk,
                   const std::function<void()>& pages_full) {
  ChunkWriter writer(fonts, doc.page, chunk, pages_full);
  std::vector<char32_t> missing;
  for (std::size_t i = chunk.first; i < chunk.end; ++i) {
    const PdfElement& e = doc.elements[i];
    if (const auto* p = std::get_if<PdfParagraph>(&e)) {
      const std::size_t known = missing.size();
      writer.paragraph(*p, missing);
      for (std::size_t m = known; m < missing.size(); ++m)
        chunk.missing.emplace_back(missing[m], i);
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

// The one PDF surface of a book, drawn chunk after chunk in book order.
// Each face is embedded once, as one subset of every glyph the book uses.
class BookDrawing {
 public:
  explicit BookDrawing(const PdfPageSetup& page)
      : surface_(cairo_pdf_surface_create_for_stream(append_to_string, &bytes_,
                                                     page.width * k_points_per_mm,
                                                     page.height * k_points_per_mm)),
        cr_(cairo_create(surface_.get())) {}

  // Pango is not to be shared between threads, so each chunk is drawn by
  // the thread that laid it out; turns keep the pages in book order.

  // Draws the pages of chunk `index` laid out so far when it is the chunk's
  // turn (a long section is drawn while it is laid out, and so never held
  // whole), and lets their layouts go.
  void draw_if_turn(std::size_t index, Chunk& chunk) {
    // Only this chunk's thread moves the turn on from `index`, so no lock
    // is needed to know whether it has come: other threads' checks never
    // wait for a drawing.
    if (drawn_.load(std::memory_order_acquire) == index) draw_and_release(chunk);
  }

  // Waits for chunk `index`'s turn and draws the rest of it.
  void draw_in_turn(std::size_t index, Chunk& chunk) {
    std::unique_lock lock(mutex_);
    turn_.wait(lock, [&] { return drawn_.load(std::memory_order_acquire) == index; });
    lock.unlock();
    draw_and_release(chunk);
    lock.lock();
    drawn_.store(index + 1, std::memory_order_release);
    turn_.notify_all();
  }

  // The file's bytes once every chunk is drawn, or cairo's error.
  Result<std::string> finish() {
    cairo_status_t status = cairo_status(cr_.get());
    cr_.reset();
    if (status == CAIRO_STATUS_SUCCESS) {
      cairo_surface_finish(surface_.get());
      status = cairo_surface_status(surface_.get());
    }
    if (status != CAIRO_STATUS_SUCCESS) return fail(cairo_status_to_string(status));
    return std::move(bytes_);
  }

 private:
  void draw_and_release(Chunk& chunk) {
    draw_chunk(cr_.get(), chunk, first_page_);
    chunk.pages.clear();  // cairo holds what it still needs of the fonts
    chunk.layouts.clear();
  }

  std::string bytes_;
  SurfacePtr surface_;
  CairoPtr cr_;
  std::mutex mutex_;
  std::condition_variable turn_;
  std::atomic<std::size_t> drawn_{0};  // the chunks drawn whole
  bool first_page_ = true;
};

// The title of the section that element `index` belongs to; empty for the
// title page.
std::string section_title(const PdfDocument& doc, std::size_t index) {
  std::string title;
  for (const PdfSectionStart& s : doc.sections) {
    if (s.first_element > index) break;
    title = s.title;
  }
  return title;
}

std::string code_point_text(char32_t c) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
  return code;
}

}  // namespace

void warm_up_pdf_fonts(PdfFontFamily family) {
  if (!load_font_family(family)) return;
  ThreadFonts fonts(family);
  if (!fonts.ok()) return;
  PdfParagraph probe;
  probe.text = "A";
  std::vector<char32_t> missing;
  (void)fonts.layout(probe.text, probe, 0, 10, 100, missing);
}

Result<RenderedPdf> render_pdf(const PdfDocument& doc) {
  std::vector<Chunk> chunks = split_into_chunks(doc);
  const std::size_t threads = std::min<std::size_t>(
      {std::max(1u, std::thread::hardware_concurrency()), k_max_threads, chunks.size()});
  BookDrawing drawing(doc.page);
  // Each thread's fonts are kept until the surface is finished, when cairo
  // writes the faces' subsets.
  std::vector<std::unique_ptr<ThreadFonts>> fonts(threads);
  std::atomic<std::size_t> next{0};
  std::atomic<bool> fonts_missing{false};
  auto work = [&](std::size_t t) {
    fonts[t] = std::make_unique<ThreadFonts>(doc.page.family);
    if (!fonts[t]->ok()) fonts_missing = true;
    // Chunks are taken in book order, so each turn to draw comes.
    for (std::size_t i = next++; i < chunks.size(); i = next++) {
      const std::function<void()> pages_full = [&, i] { drawing.draw_if_turn(i, chunks[i]); };
      if (!fonts_missing) lay_out_chunk(doc, *fonts[t], chunks[i], pages_full);
      drawing.draw_in_turn(i, chunks[i]);
    }
  };
  {
    std::vector<std::jthread> pool;
    for (std::size_t t = 1; t < threads; ++t) pool.emplace_back(work, t);
    work(0);
  }
  if (fonts_missing) return fail("the fonts are not loaded");
  RenderedPdf rendered;
  rendered.bytes = TRY(drawing.finish());
  for (const Chunk& chunk : chunks) {
    for (const auto& [c, element] : chunk.missing) {
      std::string character;
      unicode::append_utf8(character, c);
      const bool named =
          std::any_of(rendered.missing.begin(), rendered.missing.end(),
                      [&](const MissingCharacter& m) { return m.character == character; });
      if (!named)
        rendered.missing.push_back({character, code_point_text(c), section_title(doc, element)});
    }
  }
  return rendered;
}

}  // namespace korvi::exporter
