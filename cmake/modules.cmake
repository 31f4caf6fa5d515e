# korvi_module(NAME [DEPENDS libs...]): the static library korvi_NAME made of
# every .cpp in src/NAME. A folder with no sources yet gives an interface
# library, so that the dependency graph stands before the code does.
# Extra system libraries of a module are added in src/NAME/module.cmake
# (included when present) with target_link_libraries(korvi_NAME ...).
function(korvi_module name)
  cmake_parse_arguments(M "" "" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${name}/*.cpp)
  # Programs keep their entry point in a file ending in _main.cpp (or main.cpp);
  # those stay out of the library and are built by the module's module.cmake.
  list(FILTER srcs EXCLUDE REGEX "(^|/)([A-Za-z0-9_-]*_)?main\\.cpp$")
  set(target korvi_${name})
  korvi_record_layer(${name} ${M_DEPENDS})
  if(srcs)
    add_library(${target} STATIC ${srcs})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} PUBLIC ${M_DEPENDS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} INTERFACE ${M_DEPENDS})
  endif()
  if(EXISTS ${PROJECT_SOURCE_DIR}/src/${name}/module.cmake)
    include(${PROJECT_SOURCE_DIR}/src/${name}/module.cmake)
  endif()
endfunction()

# korvi_test_support(): the library every test program shares (tests/support:
# temporary HOME, file helpers, the file-size-limit fault), made once.
function(korvi_test_support)
  if(TARGET korvi_test_support)
    return()
  endif()
  file(GLOB srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/support/*.cpp)
  # The fake LLM service is a library and program of its own (it needs
  # OpenSSL); see tests/support/fake_llm_server.cmake. A program's main
  # (*_main.cpp) is no part of the library either.
  list(FILTER srcs EXCLUDE REGEX "/fake_llm_server[^/]*\\.cpp$")
  list(FILTER srcs EXCLUDE REGEX "_main\\.cpp$")
  add_library(korvi_test_support STATIC ${srcs})
  target_include_directories(korvi_test_support PUBLIC ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(korvi_test_support PUBLIC korvi_base GTest::gtest)
endfunction()

# korvi_tests(NAME): one GoogleTest program korvi_NAME_tests of every .cpp in
# tests/NAME, linked with the module and the shared test support; each test is
# registered with CTest. Tests find their fixtures through KORVI_TEST_FIXTURES
# (tests/NAME/fixtures).
function(korvi_tests name)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${name}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  korvi_test_support()
  set(target korvi_${name}_tests)
  add_executable(${target} ${srcs})
  target_link_libraries(${target} PRIVATE korvi_${name} korvi_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${target} PRIVATE
    KORVI_TEST_FIXTURES="${PROJECT_SOURCE_DIR}/tests/${name}/fixtures"
    KORVI_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    KORVI_BINARY_DIR="${PROJECT_BINARY_DIR}")
  if(EXISTS ${PROJECT_SOURCE_DIR}/tests/${name}/tests.cmake)
    include(${PROJECT_SOURCE_DIR}/tests/${name}/tests.cmake)
  endif()
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS native)
endfunction()
