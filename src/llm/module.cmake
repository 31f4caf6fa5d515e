# The LLM client speaks HTTP(S) through libcurl; the API key is sealed at rest
# with libsodium.
pkg_check_modules(KORVI_LLM_LIBS REQUIRED IMPORTED_TARGET libcurl libsodium)
target_link_libraries(korvi_llm PUBLIC PkgConfig::KORVI_LLM_LIBS)
