# The program's HTTPS requests (the LLM client's and the updater's) go
# through libcurl, loaded when the first one is made (only its headers are
# needed to build); the API key is
# sealed at rest with libsodium, under a key kept in the desktop keyring
# (libsecret) when one answers.
pkg_check_modules(KORVI_LLM_LIBS REQUIRED IMPORTED_TARGET libsodium libsecret-1)
pkg_check_modules(KORVI_LLM_CURL REQUIRED libcurl)
target_link_libraries(korvi_llm PUBLIC PkgConfig::KORVI_LLM_LIBS ${CMAKE_DL_LIBS})
target_include_directories(korvi_llm SYSTEM PUBLIC ${KORVI_LLM_CURL_INCLUDE_DIRS})
