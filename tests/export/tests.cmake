# The epubcheck test runs a Java program over four books and takes seconds:
# it is its own program, labelled "epubcheck" (ctest -L epubcheck).
add_executable(korvi_export_epubcheck_tests ${PROJECT_SOURCE_DIR}/tests/export/epubcheck_books.cc)
target_link_libraries(korvi_export_epubcheck_tests PRIVATE korvi_export korvi_test_support GTest::gtest GTest::gmock GTest::gtest_main)
target_include_directories(korvi_export_epubcheck_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/tests/export)
gtest_discover_tests(korvi_export_epubcheck_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS epubcheck TIMEOUT 600)
target_compile_definitions(korvi_export_epubcheck_tests PRIVATE
  KORVI_TEST_FIXTURES="${PROJECT_SOURCE_DIR}/tests/export/fixtures")

# The command tests call the export through the command table.
target_link_libraries(korvi_export_tests PRIVATE korvi_commands)
target_sources(korvi_export_epubcheck_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/export/leak_suppressions.cpp)
