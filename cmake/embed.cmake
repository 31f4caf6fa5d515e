# korvi_embed_folder(TARGET SYMBOL FOLDER [DEPENDS stamp-or-files...])
# Compiles every file below FOLDER into TARGET. The code reaches them as
# korvi::embedded::SYMBOL (an EmbeddedFiles table, see base/embedded_files.hpp);
# declare it with KORVI_DECLARE_EMBEDDED(SYMBOL) where it is used.
# DEPENDS names what produces the folder (for instance the page build's stamp),
# so the table is regenerated after it runs. Without DEPENDS the folder is one
# of the sources: its files are the inputs, and a list of their names (written
# only when it changes) makes adding or removing a file count as a change.
# Either way the table is made again only when an input changed, and the
# embedding tool leaves an unchanged table untouched, so a build with nothing
# changed compiles and links nothing.
function(korvi_embed_folder target symbol folder)
  cmake_parse_arguments(E "" "" "DEPENDS" ${ARGN})
  set(out ${PROJECT_BINARY_DIR}/embed/${symbol}.cpp)
  set(inputs ${E_DEPENDS})
  if(NOT E_DEPENDS)
    file(GLOB_RECURSE files CONFIGURE_DEPENDS ${folder}/*)
    list(SORT files)
    list(JOIN files "\n" names)
    file(CONFIGURE OUTPUT ${out}.files CONTENT "${names}\n")
    list(APPEND inputs ${files} ${out}.files)
  endif()
  add_custom_command(
    OUTPUT ${out}
    COMMAND korvi_embed_dir ${out} ${symbol} ${folder}
    DEPENDS korvi_embed_dir ${inputs}
    COMMENT "Embedding ${folder}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
endfunction()
