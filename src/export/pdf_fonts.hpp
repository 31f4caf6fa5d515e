#pragma once
// The PDF's fonts: the embedded TrueType faces in a private fontconfig set
// (no system font folders), so that the system's fonts never change a layout.
#include <string>

#include "base/result.hpp"
#include "export/themes.hpp"

using PangoFontMap = struct _PangoFontMap;
using FcConfig = struct _FcConfig;

namespace korvi::exporter {

// Makes the four faces of `family` and the fallback face available for the
// rest of the run; the error names the face that failed:
// "PDF font (bold): ...".
Status load_font_family(PdfFontFamily family);

// A new font map of its own over the embedded faces of `family`, for one
// layout thread (pango's maps and contexts are not to be shared between
// threads); null unless load_font_family succeeded. The caller unrefs it.
PangoFontMap* new_export_font_map(PdfFontFamily family);

// A new font map over the same faces and the fallback faces of the world's
// scripts and emoji (and no other font of the system): for characters no
// embedded face has. Null when the fallback faces' list cannot be made. The
// caller unrefs it.
PangoFontMap* new_fallback_font_map(PdfFontFamily family);

// The family list for a pango font description: the family, then DejaVu
// Sans for the characters it lacks.
std::string font_family_list(PdfFontFamily family);

}  // namespace korvi::exporter
