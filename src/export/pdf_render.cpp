#include "export/pdf_render.hpp"

#include <cairo-pdf.h>
#include <pango/pangocairo.h>

#include <memory>

#include "export/pdf_fonts.hpp"

namespace korvi::exporter {
namespace {

constexpr double k_points_per_mm = 72.0 / 25.4;

cairo_status_t append_to_string(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

template <class T, void (*Free)(T*)>
struct Deleter {
  void operator()(T* p) const { Free(p); }
};
void unref_object(void* p) { g_object_unref(p); }
using SurfacePtr = std::unique_ptr<cairo_surface_t, Deleter<cairo_surface_t, cairo_surface_destroy>>;
using CairoPtr = std::unique_ptr<cairo_t, Deleter<cairo_t, cairo_destroy>>;
using FontDescPtr = std::unique_ptr<PangoFontDescription, Deleter<PangoFontDescription, pango_font_description_free>>;
using ObjectPtr = std::unique_ptr<void, Deleter<void, unref_object>>;

class PageWriter {
 public:
  PageWriter(cairo_t* cr, PangoLayout* layout, const PdfPageSetup& page)
      : cr_(cr), layout_(layout), page_(page) {
    top_ = page.margin_top * k_points_per_mm;
    bottom_ = (page.height - page.margin_bottom) * k_points_per_mm;
    left_ = page.margin_left * k_points_per_mm;
    right_ = (page.width - page.margin_right) * k_points_per_mm;
    body_pitch_ = page.base_size * page.line_spacing;
    y_ = top_;
    const std::string families = font_family_list(page.family);
    for (int i = 0; i < 4; ++i) {
      PangoFontDescription* d = pango_font_description_new();
      pango_font_description_set_family(d, families.c_str());
      pango_font_description_set_weight(d, (i & 1) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
      pango_font_description_set_style(d, (i & 2) ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
      faces_[i].reset(d);
    }
  }

  void gap(double lines) {
    start_pending_page();
    used_ = true;
    y_ += lines * body_pitch_;
    if (y_ > bottom_) y_ = bottom_;  // the gap ends with the page
  }

  void page_break() {
    if (used_) pending_break_ = true;
  }

  void paragraph(const PdfParagraph& p) {
    start_pending_page();
    used_ = true;
    const double size = p.size ? *p.size : page_.base_size;
    const double pitch = size * page_.line_spacing;
    const double x0 = left_ + p.inset.left * k_points_per_mm;
    const double width = right_ - p.inset.right * k_points_per_mm - x0;

    PangoFontDescription* desc = faces_[(p.bold ? 1 : 0) | (p.italic ? 2 : 0)].get();
    pango_font_description_set_size(desc, static_cast<int>(size * PANGO_SCALE));
    pango_layout_set_font_description(layout_, desc);
    pango_layout_set_width(layout_, static_cast<int>((width > 1 ? width : 1) * PANGO_SCALE));
    pango_layout_set_alignment(layout_, p.align == PdfAlign::center  ? PANGO_ALIGN_CENTER
                                        : p.align == PdfAlign::right ? PANGO_ALIGN_RIGHT
                                                                     : PANGO_ALIGN_LEFT);
    pango_layout_set_text(layout_, p.text.data(), static_cast<int>(p.text.size()));

    y_ += p.inset.top * k_points_per_mm;
    PangoLayoutIter* iter = pango_layout_get_iter(layout_);
    do {
      PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
      PangoRectangle in_layout;
      pango_layout_iter_get_line_extents(iter, nullptr, &in_layout);
      PangoRectangle own;
      pango_layout_line_get_extents(line, nullptr, &own);
      const double ascent = static_cast<double>(pango_layout_iter_get_baseline(iter) - in_layout.y) / PANGO_SCALE;
      const double height = static_cast<double>(in_layout.height) / PANGO_SCALE;

      if (y_ + pitch > bottom_ + 0.01 && line_on_page_) new_page();
      const double baseline = y_ + (pitch - height) / 2 + ascent;
      cairo_move_to(cr_, x0 + static_cast<double>(in_layout.x - own.x) / PANGO_SCALE, baseline);
      pango_cairo_show_layout_line(cr_, line);
      line_on_page_ = true;
      y_ += pitch;
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
    y_ += p.inset.bottom * k_points_per_mm;
  }

 private:
  void start_pending_page() {
    if (!pending_break_) return;
    pending_break_ = false;
    new_page();
  }

  void new_page() {
    cairo_show_page(cr_);
    y_ = top_;
    used_ = false;
    line_on_page_ = false;
  }

  cairo_t* cr_;
  PangoLayout* layout_;
  const PdfPageSetup& page_;
  FontDescPtr faces_[4];
  double top_ = 0, bottom_ = 0, left_ = 0, right_ = 0, body_pitch_ = 0, y_ = 0;
  bool used_ = false;          // something (even a gap) is on this page
  bool line_on_page_ = false;  // a line of text is on this page
  bool pending_break_ = false;
};

}  // namespace

Result<std::string> render_pdf(const PdfDocument& doc) {
  PangoFontMap* map = export_font_map();
  if (!map) return fail("the fonts are not loaded");

  std::string bytes;
  const SurfacePtr surface(cairo_pdf_surface_create_for_stream(append_to_string, &bytes,
                                                               doc.page.width * k_points_per_mm,
                                                               doc.page.height * k_points_per_mm));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
    return fail(cairo_status_to_string(cairo_surface_status(surface.get())));
  }
  const CairoPtr cr(cairo_create(surface.get()));

  // Outline glyphs at 72 units per inch without hinting: the layout is the
  // same whatever the screen or the system's settings.
  const ObjectPtr context(pango_font_map_create_context(map));
  auto* ctx = static_cast<PangoContext*>(context.get());
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  pango_cairo_context_set_font_options(ctx, options);
  cairo_font_options_destroy(options);
  pango_cairo_context_set_resolution(ctx, 72.0);
  pango_cairo_update_context(cr.get(), ctx);

  const ObjectPtr layout_owner(pango_layout_new(ctx));
  auto* layout = static_cast<PangoLayout*>(layout_owner.get());
  pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);

  cairo_set_source_rgb(cr.get(), 0.1, 0.1, 0.1);
  PageWriter writer(cr.get(), layout, doc.page);
  for (const PdfElement& e : doc.elements) {
    if (const auto* p = std::get_if<PdfParagraph>(&e)) writer.paragraph(*p);
    else if (const auto* g = std::get_if<PdfGap>(&e)) writer.gap(g->lines);
    else writer.page_break();
  }
  if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) return fail(cairo_status_to_string(cairo_status(cr.get())));
  cairo_surface_finish(surface.get());
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
    return fail(cairo_status_to_string(cairo_surface_status(surface.get())));
  }
  return bytes;
}

}  // namespace korvi::exporter
