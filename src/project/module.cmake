# Cover pictures travel to the page as Base64 data URLs; libsodium encodes them.
pkg_check_modules(KORVI_PROJECT_SODIUM REQUIRED IMPORTED_TARGET libsodium)
target_link_libraries(korvi_project PUBLIC PkgConfig::KORVI_PROJECT_SODIUM)
# A large library is read by several threads.
find_package(Threads REQUIRED)
target_link_libraries(korvi_project PUBLIC Threads::Threads)
