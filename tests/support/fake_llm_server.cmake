# The fake LLM service of the tests: a library for the native tests and the
# fake-llm-server program for end-to-end runs. TLS through OpenSSL (tests only).
find_package(OpenSSL REQUIRED)
find_package(Threads REQUIRED)
add_library(korvi_fake_llm_server STATIC ${PROJECT_SOURCE_DIR}/tests/support/fake_llm_server.cpp)
target_include_directories(korvi_fake_llm_server PUBLIC ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(korvi_fake_llm_server PUBLIC korvi_base OpenSSL::SSL Threads::Threads)

add_executable(fake-llm-server ${PROJECT_SOURCE_DIR}/tests/support/fake_llm_server_main.cpp)
target_link_libraries(fake-llm-server PRIVATE korvi_fake_llm_server)
set_target_properties(fake-llm-server PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
