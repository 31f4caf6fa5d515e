#include "export/pdf_fonts.hpp"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <system_error>
#include <unistd.h>

#include "model/embedded_files.hpp"

KORVI_DECLARE_EMBEDDED(export_fonts)

namespace korvi::exporter {
namespace {

namespace fs = std::filesystem;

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

Result<fs::path> cache_folder() {
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  fs::path base;
  if (xdg && *xdg && fs::path(xdg).is_absolute()) {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = fs::path(home) / ".cache";
  } else {
    return fail("no cache folder (neither XDG_CACHE_HOME nor HOME is set)");
  }
  return base / "korvi" / "fonts";
}

bool file_holds(const fs::path& path, std::string_view bytes) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec) || fs::file_size(path, ec) != bytes.size() || ec) return false;
  std::ifstream in(path, std::ios::binary);
  std::string content(bytes.size(), '\0');
  in.read(content.data(), static_cast<std::streamsize>(content.size()));
  return in && content == bytes;
}

// Writes the face unless the same bytes are already there; a temporary file
// and a rename keep a half-written face from ever being read.
Result<fs::path> write_face(const fs::path& folder, std::string_view name, std::string_view bytes) {
  const fs::path path = folder / name;
  if (file_holds(path, bytes)) return path;
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return fail("Failed to create font folder " + folder.string() + ": " + ec.message());
  const fs::path tmp = folder / (std::string(name) + ".tmp-" + std::to_string(::getpid()));
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) {
      fs::remove(tmp, ec);
      return fail("Failed to write font file " + path.string());
    }
  }
  fs::rename(tmp, path, ec);
  if (ec) {
    fs::remove(tmp, ec);
    return fail("Failed to write font file " + path.string() + ": " + ec.message());
  }
  return path;
}

struct FontState {
  std::mutex mutex;
  FcConfig* config = nullptr;
  PangoFontMap* map = nullptr;
  std::array<bool, 5> loaded{};
  bool fallback_loaded = false;
};

FontState& state() {
  static FontState s;  // kept for the whole run, like the font files
  return s;
}

Status add_face(FontState& s, const fs::path& folder, std::string_view name) {
  const embedded::EmbeddedFile* file = embedded::export_fonts.find(name);
  if (!file) return fail("the face " + std::string(name) + " is not built into the program");
  auto path = write_face(folder, name, file->data);
  if (!path) return path.take_error();
  const std::string p = path->string();
  if (!FcConfigAppFontAddFile(s.config, reinterpret_cast<const FcChar8*>(p.c_str()))) {
    return fail("fontconfig cannot read " + p);
  }
  return {};
}

}  // namespace

std::string font_family_list(PdfFontFamily family) {
  return std::string(font_family_name(family)) + ", DejaVu Sans";
}

Status load_font_family(PdfFontFamily family) {
  FontState& s = state();
  const std::lock_guard lock(s.mutex);
  const auto index = static_cast<std::size_t>(family);
  if (s.loaded[index] && s.map) return {};

  auto folder = cache_folder();
  if (!s.config) s.config = FcConfigCreate();
  for (const Face& face : k_faces) {
    if (!folder) return fail("PDF font (" + std::string(face.label) + "): " + folder.error());
    const std::string name = std::string(file_prefix(family)) + std::string(face.suffix);
    if (Status st = add_face(s, *folder, name); !st) {
      return fail("PDF font (" + std::string(face.label) + "): " + st.error());
    }
  }
  // The fallback only fills characters the family lacks; without it those
  // show as missing glyphs, which is no reason to fail the export.
  if (!s.fallback_loaded) s.fallback_loaded = add_face(s, *folder, k_fallback_file).ok();
  s.loaded[index] = true;

  if (!s.map) {
    s.map = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(s.map), s.config);
  } else {
    pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(s.map));
  }
  return {};
}

PangoFontMap* export_font_map() { return state().map; }

}  // namespace korvi::exporter
