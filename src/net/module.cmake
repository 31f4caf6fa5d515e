# The program's HTTPS requests (the LLM client's and the updater's) go
# through libcurl, loaded when the first one is made: only its headers are
# needed to build.
pkg_check_modules(KORVI_NET_CURL REQUIRED libcurl)
target_link_libraries(korvi_net PUBLIC ${CMAKE_DL_LIBS})
target_include_directories(korvi_net SYSTEM PUBLIC ${KORVI_NET_CURL_INCLUDE_DIRS})
