# The PDF element flow needs only the export's text side, not its renderer.
target_sources(fuzz_pdf_flow PRIVATE
  ${PROJECT_SOURCE_DIR}/src/export/tiptap_to_pdf.cpp
  ${PROJECT_SOURCE_DIR}/src/export/text_utils.cpp
  ${PROJECT_SOURCE_DIR}/src/export/themes.cpp
  ${PROJECT_SOURCE_DIR}/src/project/invisible_chars.cpp)
target_include_directories(fuzz_pdf_flow PRIVATE ${PROJECT_SOURCE_DIR}/src)
