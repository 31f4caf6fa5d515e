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
#include <vector>

#include "base/embedded_files.hpp"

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
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int err = errno;
      ::close(fd);
      return fail(std::string("cannot hold the face in memory: ") + std::strerror(err));
    }
    done += static_cast<std::size_t>(n);
  }
  return "/proc/self/fd/" + std::to_string(fd);
}

struct FontState {
  std::mutex mutex;
  bool initialised = false;
  FcConfig* config = nullptr;
  PangoFontMap* map = nullptr;
  std::array<std::string, 5> family_error;  // empty: the family's four faces loaded
  std::vector<std::string> face_paths;      // of every face that loaded
  bool fallback_tried = false;
  FcConfig* fallback = nullptr;             // system fonts after the embedded ones
};

PangoFontMap* map_over(FcConfig* config) {
  PangoFontMap* map = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
  pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(map), config);
  return map;
}

FontState& state() {
  static FontState s;  // kept for the whole run, like the in-memory faces
  return s;
}

Status add_face(FontState& s, std::string_view name) {
  FcConfig* config = s.config;
  const embedded::EmbeddedFile* file = embedded::export_fonts.find(name);
  if (!file) return fail("the face " + std::string(name) + " is not built into the program");
  auto path = face_file(name, file->data);
  if (!path) return path.take_error();
  if (!FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(path->c_str()))) {
    return fail("fontconfig cannot read the face " + std::string(name));
  }
  s.face_paths.push_back(*path);
  return {};
}

// Every family at once: the font map is made once and never has to be told
// of new faces.
void load_all(FontState& s) {
  s.config = FcConfigCreate();
  for (std::size_t f = 0; f < s.family_error.size(); ++f) {
    for (const Face& face : k_faces) {
      const std::string name = std::string(file_prefix(static_cast<PdfFontFamily>(f))) + std::string(face.suffix);
      if (Status st = add_face(s, name); !st) {
        s.family_error[f] = "PDF font (" + std::string(face.label) + "): " + st.error();
        break;
      }
    }
  }
  // The fallback only fills characters a family lacks; without it those
  // show as missing glyphs, which is no reason to fail the export.
  (void)add_face(s, k_fallback_file);
  s.map = map_over(s.config);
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

PangoFontMap* new_export_font_map() {
  FontState& s = state();
  const std::lock_guard lock(s.mutex);
  return s.initialised ? map_over(s.config) : nullptr;
}

PangoFontMap* new_fallback_font_map() {
  FontState& s = state();
  const std::lock_guard lock(s.mutex);
  if (!s.initialised) return nullptr;
  if (!s.fallback_tried) {
    // Made only when a text needs it: reading the system's font list can
    // take a moment, and most books never need it. The embedded faces are
    // added again so that a paragraph that falls back keeps them for every
    // character they have.
    s.fallback_tried = true;
    s.fallback = FcInitLoadConfigAndFonts();
    if (s.fallback) {
      for (const std::string& path : s.face_paths) {
        FcConfigAppFontAddFile(s.fallback, reinterpret_cast<const FcChar8*>(path.c_str()));
      }
    }
  }
  return s.fallback ? map_over(s.fallback) : nullptr;
}

}  // namespace korvi::exporter
