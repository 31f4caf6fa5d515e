# korvi_embed_folder(TARGET SYMBOL FOLDER [DEPENDS stamp-or-files...])
# Compiles every file below FOLDER into TARGET. The code reaches them as
# korvi::embedded::SYMBOL (an EmbeddedFiles table, see base/embedded_files.hpp);
# declare it with KORVI_DECLARE_EMBEDDED(SYMBOL) where it is used.
# DEPENDS names what produces the folder (for instance the page build's stamp),
# so the table is regenerated after it runs.
function(korvi_embed_folder target symbol folder)
  cmake_parse_arguments(E "" "" "DEPENDS" ${ARGN})
  set(out ${PROJECT_BINARY_DIR}/embed/${symbol}.cpp)
  add_custom_command(
    OUTPUT ${out} ${out}.always
    COMMAND korvi_embed_dir ${out} ${symbol} ${folder}
    DEPENDS korvi_embed_dir ${E_DEPENDS}
    COMMENT "Embedding ${folder}"
    VERBATIM)
  set_source_files_properties(${out}.always PROPERTIES SYMBOLIC TRUE)
  target_sources(${target} PRIVATE ${out})
endfunction()
