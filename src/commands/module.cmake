# The command layer talks to the desktop's file manager through GIO (D-Bus and
# process start), and ships the korvi-invoke developer tool.
pkg_check_modules(KORVI_GIO REQUIRED IMPORTED_TARGET gio-2.0)
target_link_libraries(korvi_commands PRIVATE PkgConfig::KORVI_GIO)

add_executable(korvi-invoke ${PROJECT_SOURCE_DIR}/src/commands/korvi_invoke_main.cpp)
target_link_libraries(korvi-invoke PRIVATE korvi_commands)
set_target_properties(korvi-invoke PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
