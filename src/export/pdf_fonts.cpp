#include "export/pdf_fonts.hpp"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <mutex>

#include "base/embedded_files.hpp"
#include "base/files.hpp"

KORVI_DECLARE_EMBEDDED(export_fonts)

namespace korvi::exporter {
namespace {

constexpr std::string_view k_fallback_file = "DejaVuSans.ttf";

struct Face {
  std::string_view label;   // as the error names it
  std::string_view suffix;  // of the embedded file name
};
constexpr std::array<Face, 4> k_faces{{{"regular", "_400Regular.ttf"},
                                       {"bold", "_700Bold.ttf"},
                                       {"italic", "_400Regular_Italic.ttf"},
                                       {"bold italic", "_700Bold_Italic.ttf"}}};

std::string_view file_prefix(PdfFontFamily family) {
  switch (family) {
    case PdfFontFamily::eb_garamond: return "EBGaramond";
    case PdfFontFamily::cormorant_garamond: return "CormorantGaramond";
    case PdfFontFamily::inter: return "Inter";
    case PdfFontFamily::source_code_pro: return "SourceCodePro";
    case PdfFontFamily::literata: return "Literata";
  }
  return "EBGaramond";
}

// fontconfig and FreeType read faces from files. Each embedded face is put
// into an anonymous in-memory file that stays open for the whole run and is
// reached by its /proc path: nothing is written to disk, and no cleaner or
// change of HOME can take a face away while a layout still needs it.
Result<std::string> face_file(std::string_view name, std::string_view bytes) {
  const int fd = ::memfd_create(std::string(name).c_str(), MFD_CLOEXEC);
  if (fd < 0) return fail(std::string("cannot hold the face in memory: ") + std::strerror(errno));
  if (auto written = write_to_descriptor(fd, bytes); !written) {
    ::close(fd);
    return std::move(written).context("cannot hold the face in memory").take_error();
  }
  return "/proc/self/fd/" + std::to_string(fd);
}

struct FontState {
  std::mutex mutex;
  bool initialised = false;
  FcConfig* config = nullptr;
  PangoFontMap* map = nullptr;
  std::array<std::string, 5> family_error;  // empty: the family's four faces loaded
};

FontState& state() {
  static FontState s;  // kept for the whole run, like the in-memory faces
  return s;
}

Status add_face(FcConfig* config, std::string_view name) {
  const embedded::EmbeddedFile* file = embedded::export_fonts.find(name);
  if (!file) return fail("the face " + std::string(name) + " is not built into the program");
  auto path = face_file(name, file->data);
  if (!path) return path.take_error();
  if (!FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(path->c_str()))) {
    return fail("fontconfig cannot read the face " + std::string(name));
  }
  return {};
}

// Every family at once: the font map is made once and never has to be told
// of new faces.
void load_all(FontState& s) {
  s.config = FcConfigCreate();
  for (std::size_t f = 0; f < s.family_error.size(); ++f) {
    for (const Face& face : k_faces) {
      const std::string name = std::string(file_prefix(static_cast<PdfFontFamily>(f))) + std::string(face.suffix);
      if (Status st = add_face(s.config, name); !st) {
        s.family_error[f] = "PDF font (" + std::string(face.label) + "): " + st.error();
        break;
      }
    }
  }
  // The fallback only fills characters a family lacks; without it those
  // show as missing glyphs, which is no reason to fail the export.
  (void)add_face(s.config, k_fallback_file);
  s.map = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
  pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(s.map), s.config);
  s.initialised = true;
}

}  // namespace

std::string font_family_list(PdfFontFamily family) {
  return std::string(font_family_name(family)) + ", DejaVu Sans";
}

Status load_font_family(PdfFontFamily family) {
  FontState& s = state();
  const std::lock_guard lock(s.mutex);
  if (!s.initialised) load_all(s);
  const std::string& error = s.family_error[static_cast<std::size_t>(family)];
  if (!error.empty()) return fail(error);
  return {};
}

PangoFontMap* export_font_map() { return state().map; }

}  // namespace korvi::exporter
