# The export writes EPUB containers with libzip and lays out PDFs with cairo
# and pango on a private fontconfig set of the embedded faces.
pkg_check_modules(KORVI_EXPORT_LIBS REQUIRED IMPORTED_TARGET libzip cairo pangocairo pangoft2 fontconfig freetype2)
target_link_libraries(korvi_export PUBLIC PkgConfig::KORVI_EXPORT_LIBS)

# The PDF's faces: the regular, bold, italic and bold italic face of each of
# the five families (from the npm packages in fonts/, installed by `npm ci`)
# and DejaVu Sans as the fallback for characters a family lacks. They are
# copied into the build folder and compiled into the program.
set(_korvi_font_modules ${PROJECT_SOURCE_DIR}/src/export/fonts/node_modules/@expo-google-fonts)
set(_korvi_font_dir ${PROJECT_BINARY_DIR}/export-fonts)
set(_korvi_font_sources)
foreach(_pkg_prefix eb-garamond:EBGaramond cormorant-garamond:CormorantGaramond inter:Inter
                    source-code-pro:SourceCodePro literata:Literata)
  string(REPLACE ":" ";" _pp ${_pkg_prefix})
  list(GET _pp 0 _pkg)
  list(GET _pp 1 _prefix)
  foreach(_face 400Regular 700Bold 400Regular_Italic 700Bold_Italic)
    list(APPEND _korvi_font_sources ${_korvi_font_modules}/${_pkg}/${_face}/${_prefix}_${_face}.ttf)
  endforeach()
endforeach()
list(APPEND _korvi_font_sources /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
add_custom_command(
  OUTPUT ${_korvi_font_dir}.stamp
  COMMAND ${CMAKE_COMMAND} -E make_directory ${_korvi_font_dir}
  COMMAND ${CMAKE_COMMAND} -E copy ${_korvi_font_sources} ${_korvi_font_dir}
  COMMAND ${CMAKE_COMMAND} -E touch ${_korvi_font_dir}.stamp
  DEPENDS ${_korvi_font_sources}
  COMMENT "Copying the export fonts"
  VERBATIM)
korvi_embed_folder(korvi_export export_fonts ${_korvi_font_dir} DEPENDS ${_korvi_font_dir}.stamp)

# The EPUB style sheets of the five themes, stored whole in every book.
korvi_embed_folder(korvi_export export_themes ${PROJECT_SOURCE_DIR}/src/export/themes)
