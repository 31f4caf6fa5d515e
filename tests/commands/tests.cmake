# The file-manager tests run a private D-Bus bus with a stand-in file manager
# written with GIO; the korvi-invoke tests run the built tool.
pkg_check_modules(KORVI_TEST_GIO REQUIRED IMPORTED_TARGET gio-2.0)
target_link_libraries(korvi_commands_tests PRIVATE PkgConfig::KORVI_TEST_GIO)
add_dependencies(korvi_commands_tests korvi-invoke)
# The AI commands run end to end against the fake LLM service.
target_link_libraries(korvi_commands_tests PRIVATE korvi_fake_llm_server)

# The page's contract test reads a committed copy of the command table's
# description; this fails while the committed copy differs from what the tool
# prints. (The page's types are checked beside the plugins, tests/app.)
add_test(NAME commands_table_json_current
         COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:korvi-invoke> -DARGS=--describe
                 -DCOMMITTED=${PROJECT_SOURCE_DIR}/web/src/commands/commandTable.json
                 "-DREGENERATE=build/release/korvi-invoke --describe > web/src/commands/commandTable.json"
                 -P ${PROJECT_SOURCE_DIR}/cmake/check_generated.cmake)
set_tests_properties(commands_table_json_current PROPERTIES LABELS native)
