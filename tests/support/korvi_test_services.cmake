# korvi-test-services: the program with its update service taken from the
# environment, for the end-to-end test of an offered update. Built only with
# the tests and never installed.
add_executable(korvi-test-services ${PROJECT_SOURCE_DIR}/tests/support/korvi_test_services_main.cpp)
target_link_libraries(korvi-test-services PRIVATE korvi_app korvi_page_files)
set_target_properties(korvi-test-services PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})

# The new version that the updater's tests install: a small real program.
add_executable(korvi-test-restart-marker ${PROJECT_SOURCE_DIR}/tests/support/restart_marker_main.cpp)
set_target_properties(korvi-test-restart-marker PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
add_dependencies(korvi-test-services korvi-test-restart-marker)
