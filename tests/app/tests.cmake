# The start-up tests run the built program; the page tests pack files with
# Brotli as the build does.
pkg_check_modules(KORVI_APP_TEST_DEPS REQUIRED IMPORTED_TARGET libbrotlienc)
target_link_libraries(${target} PRIVATE PkgConfig::KORVI_APP_TEST_DEPS)
add_dependencies(${target} korvi)
target_compile_definitions(${target} PRIVATE KORVI_PROGRAM="$<TARGET_FILE:korvi>")
# The updater's tests serve updates over local HTTPS with the fake service.
target_link_libraries(${target} PRIVATE korvi_fake_llm_server)
# The updater installs only programs: its tests install this small one.
add_dependencies(${target} korvi-test-restart-marker)
target_compile_definitions(${target} PRIVATE
  KORVI_RESTART_MARKER="$<TARGET_FILE:korvi-test-restart-marker>")
# The page's types come from the record and command tables and the plugins'
# rows; this fails while the committed contract differs from what the tool
# prints.
add_test(NAME commands_page_contract_current
         COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:korvi-contract>
                 -DCOMMITTED=${PROJECT_SOURCE_DIR}/web/src/commands/contract.ts
                 "-DREGENERATE=build/release/korvi-contract > web/src/commands/contract.ts"
                 -P ${PROJECT_SOURCE_DIR}/cmake/check_generated.cmake)
set_tests_properties(commands_page_contract_current PROPERTIES LABELS native)
