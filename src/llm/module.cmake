# The API key is sealed at rest with libsodium, under a key kept in the
# desktop keyring (libsecret) when one answers.
pkg_check_modules(KORVI_LLM_LIBS REQUIRED IMPORTED_TARGET libsodium libsecret-1)
target_link_libraries(korvi_llm PUBLIC PkgConfig::KORVI_LLM_LIBS)
