#pragma once
// The PDF's fonts: the embedded TrueType faces in a private fontconfig set
// (no system font folders), so that the system's fonts never change a layout.
#include <string>

#include "export/themes.hpp"
#include "base/result.hpp"

using PangoFontMap = struct _PangoFontMap;

namespace korvi::exporter {

// Makes the four faces of `family` and the fallback face available; the
// error names the face that failed: "PDF font (bold): ...".
Status load_font_family(PdfFontFamily family);

// The font map that holds only the embedded faces; valid after a successful
// load_font_family, for the rest of the run.
PangoFontMap* export_font_map();

// The family list for a pango font description: the family, then DejaVu
// Sans for the characters it lacks.
std::string font_family_list(PdfFontFamily family);

}  // namespace korvi::exporter
