#include "export/pdf_fonts.hpp"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <pango/pangocairo.h>

// Needs fontconfig.h and FreeType's header before it.
#include <fontconfig/fcfreetype.h>
#include <pango/pangofc-fontmap.h>

#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

#include "base/embedded_files.hpp"
#include "base/files.hpp"

KORVI_DECLARE_EMBEDDED(export_fonts)

namespace korvi::exporter {
namespace {

constexpr std::string_view k_fallback_file = "DejaVuSans.ttf";

// The faces a book falls back on for the characters its family and DejaVu
// Sans lack: Debian's Noto faces of the world's scripts (fonts-noto-core,
// with bold faces for most) and of Chinese, Japanese and Korean
// (fonts-noto-cjk), and Symbola for emoji (fonts-symbola), all installed by
// scripts/install-deps.sh. Noto's colour emoji are left out should they be
// installed: cairo prints their glyphs as pictures, with no text behind them
// and no font. No other font of the system is used, so a book prints alike
// wherever these are installed.
constexpr std::string_view k_fallback_fonts = R"(<?xml version="1.0"?>
<fontconfig>
  <dir>/usr/share/fonts/truetype/noto</dir>
  <dir>/usr/share/fonts/opentype/noto</dir>
  <dir>/usr/share/fonts/truetype/ancient-scripts</dir>
  <selectfont>
    <rejectfont>
      <glob>/usr/share/fonts/truetype/ancient-scripts/*</glob>
      <glob>*/NotoColorEmoji.ttf</glob>
    </rejectfont>
    <acceptfont><glob>/usr/share/fonts/truetype/ancient-scripts/Symbola*</glob></acceptfont>
  </selectfont>
  <cachedir>/var/cache/fontconfig</cachedir>
  <cachedir prefix="xdg">fontconfig</cachedir>
</fontconfig>)";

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
    case PdfFontFamily::eb_garamond:
      return "EBGaramond";
    case PdfFontFamily::cormorant_garamond:
      return "CormorantGaramond";
    case PdfFontFamily::inter:
      return "Inter";
    case PdfFontFamily::source_code_pro:
      return "SourceCodePro";
    case PdfFontFamily::literata:
      return "Literata";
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

// One family's faces and the fallback face in a private font set, made on
// the family's first use; reading a face costs time, so a book reads only
// the four it prints with.
struct FamilyFonts {
  bool tried = false;
  std::string error;  // empty: the four faces loaded
  FcConfig* config = nullptr;
  std::vector<std::string> face_paths;
  bool fallback_tried = false;
  FcConfig* fallback = nullptr;  // the fallback faces and the embedded ones
};

// An embedded face opened once for the whole run and handed to cairo in
// its font pattern. A face named only by its file cairo opens itself, in one
// FreeType library for every thread, without a lock around the opening, and
// when more than a few faces are open it closes one that another thread may
// be using: layouts on several threads (the parts of one book, or two
// exports) then crash inside cairo once a few themes have been printed. A
// face it is handed it never opens or closes; it only locks it for each use.
struct OpenFace {
  std::string path;
  int index = 0;
  FT_Face face = nullptr;
};

struct FontState {
  std::mutex mutex;
  std::array<FamilyFonts, 5> families;
  bool fallback_face_tried = false;
  std::string fallback_face_path;  // empty when it could not be held
  FT_Library library = nullptr;    // of the faces below, used under `mutex`
  std::vector<OpenFace> open_faces;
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

// The in-memory file of an embedded face.
Result<std::string> face_path(std::string_view name) {
  const embedded::EmbeddedFile* file = embedded::export_fonts.find(name);
  if (!file) return fail("the face " + std::string(name) + " is not built into the program");
  return face_file(name, file->data);
}

// The face at `path` and `index`, opened on its first use; null when
// FreeType cannot open it, and cairo opens it by name itself.
FT_Face open_face(FontState& s, const std::string& path, int index) {
  for (const OpenFace& f : s.open_faces) {
    if (f.path == path && f.index == index) return f.face;
  }
  if (!s.library && FT_Init_FreeType(&s.library) != 0) s.library = nullptr;
  FT_Face face = nullptr;
  if (!s.library || FT_New_Face(s.library, path.c_str(), index, &face) != 0) return nullptr;
  s.open_faces.push_back({path, index, face});
  return face;
}

// Adds the face file at `path` to `config`, its patterns carrying the face
// opened here.
bool add_face_file(FontState& s, FcConfig* config, const std::string& path) {
  if (!FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(path.c_str()))) return false;
  FcFontSet* set = FcConfigGetFonts(config, FcSetApplication);
  for (int i = 0; set && i < set->nfont; ++i) {
    FcPattern* pattern = set->fonts[i];
    FcChar8* file = nullptr;
    FT_Face given = nullptr;
    if (FcPatternGetString(pattern, FC_FILE, 0, &file) != FcResultMatch ||
        path != reinterpret_cast<const char*>(file) ||
        FcPatternGetFTFace(pattern, FC_FT_FACE, 0, &given) == FcResultMatch) {
      continue;
    }
    int index = 0;
    (void)FcPatternGetInteger(pattern, FC_INDEX, 0, &index);
    if (FT_Face face = open_face(s, path, index)) FcPatternAddFTFace(pattern, FC_FT_FACE, face);
  }
  return true;
}

Status add_face(FontState& s, FamilyFonts& family, const std::string& path, std::string_view name) {
  if (!add_face_file(s, family.config, path)) {
    return fail("fontconfig cannot read the face " + std::string(name));
  }
  family.face_paths.push_back(path);
  return {};
}

void load_family(FontState& s, PdfFontFamily which) {
  FamilyFonts& family = s.families[static_cast<std::size_t>(which)];
  family.tried = true;
  family.config = FcConfigCreate();
  for (const Face& face : k_faces) {
    const std::string name = std::string(file_prefix(which)) + std::string(face.suffix);
    auto path = face_path(name);
    Status added = path ? add_face(s, family, *path, name) : Status(path.take_error());
    if (!added) {
      family.error = "PDF font (" + std::string(face.label) + "): " + added.error();
      return;
    }
  }
  // The fallback only fills characters a family lacks; without it those
  // show as missing glyphs, and the layout says which.
  if (!s.fallback_face_tried) {
    s.fallback_face_tried = true;
    if (auto path = face_path(k_fallback_file)) s.fallback_face_path = *path;
  }
  if (!s.fallback_face_path.empty())
    (void)add_face(s, family, s.fallback_face_path, k_fallback_file);
}

// The fallback faces and nothing else of the system's fonts, found through
// the font caches that installing them made.
FcConfig* fallback_config() {
  FcConfig* config = FcConfigCreate();
  if (!config) return nullptr;
  const std::string text(k_fallback_fonts);
  if (!FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(text.c_str()),
                                      FcFalse) ||
      !FcConfigBuildFonts(config)) {
    FcConfigDestroy(config);
    return nullptr;
  }
  return config;
}

}  // namespace

std::string font_family_list(PdfFontFamily family) {
  return std::string(font_family_name(family)) + ", DejaVu Sans";
}

Status load_font_family(PdfFontFamily which) {
  FontState& s = state();
  const std::lock_guard lock(s.mutex);
  FamilyFonts& family = s.families[static_cast<std::size_t>(which)];
  if (!family.tried) load_family(s, which);
  if (!family.error.empty()) return fail(family.error);
  return {};
}

PangoFontMap* new_export_font_map(PdfFontFamily which) {
  FontState& s = state();
  const std::lock_guard lock(s.mutex);
  const FamilyFonts& family = s.families[static_cast<std::size_t>(which)];
  return family.tried && family.error.empty() ? map_over(family.config) : nullptr;
}

PangoFontMap* new_fallback_font_map(PdfFontFamily which) {
  FontState& s = state();
  const std::lock_guard lock(s.mutex);
  FamilyFonts& family = s.families[static_cast<std::size_t>(which)];
  if (!family.tried || !family.error.empty()) return nullptr;
  if (!family.fallback_tried) {
    // Made only when a text needs it: reading the fallback faces' list
    // takes a moment, and most books never need it. The embedded faces are
    // added to it, so that a paragraph that falls back keeps them for every
    // character they have.
    family.fallback_tried = true;
    family.fallback = fallback_config();
    if (family.fallback) {
      for (const std::string& path : family.face_paths)
        (void)add_face_file(s, family.fallback, path);
    }
  }
  return family.fallback ? map_over(family.fallback) : nullptr;
}

}  // namespace korvi::exporter
