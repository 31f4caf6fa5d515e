# The file-manager tests run a private D-Bus bus with a stand-in file manager
# written with GIO; the korvi-invoke tests run the built tool.
pkg_check_modules(KORVI_TEST_GIO REQUIRED IMPORTED_TARGET gio-2.0)
target_link_libraries(korvi_commands_tests PRIVATE PkgConfig::KORVI_TEST_GIO)
add_dependencies(korvi_commands_tests korvi-invoke)
# The AI commands run end to end against the fake LLM service.
target_link_libraries(korvi_commands_tests PRIVATE korvi_fake_llm_server)
