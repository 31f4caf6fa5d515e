# The layering of the modules, written down once: korvi_module records each
# module with the modules it depends on, korvi_write_layers puts the list in
# the build folder (one line per module: the module, then its dependencies),
# and the layering test reads that file and checks every #include of src/
# against it. So the test follows CMake and cannot drift from it.
function(korvi_record_layer name)
  set(deps)
  foreach(dep ${ARGN})
    if(dep MATCHES "^korvi_(.+)$")
      list(APPEND deps ${CMAKE_MATCH_1})
    endif()
  endforeach()
  string(REPLACE ";" " " deps "${deps}")
  set_property(GLOBAL APPEND PROPERTY KORVI_LAYERS "${name} ${deps}")
endfunction()

set(KORVI_LAYERS_FILE ${PROJECT_BINARY_DIR}/module-layers.txt)

function(korvi_write_layers)
  get_property(layers GLOBAL PROPERTY KORVI_LAYERS)
  string(REPLACE ";" "\n" text "${layers}")
  file(CONFIGURE OUTPUT ${KORVI_LAYERS_FILE} CONTENT "${text}\n")
endfunction()

# korvi_layers_tests: reads the sources, so it needs no module linked.
function(korvi_layer_test)
  add_executable(korvi_layers_tests ${PROJECT_SOURCE_DIR}/tests/layers/layers_test.cpp)
  target_link_libraries(korvi_layers_tests PRIVATE GTest::gtest GTest::gtest_main)
  target_compile_definitions(korvi_layers_tests PRIVATE
    KORVI_SOURCE_DIR="${PROJECT_SOURCE_DIR}" KORVI_LAYERS_FILE="${KORVI_LAYERS_FILE}")
  gtest_discover_tests(korvi_layers_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS native)
endfunction()
