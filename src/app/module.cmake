# The application: GTK 3 and WebKitGTK 4.1 for the window, Brotli to unpack
# the embedded page, Enchant (the web view's own spelling library) to check
# the words of an opened text; the executable `korvi` with the page built by Vite.
find_package(Threads REQUIRED)
pkg_check_modules(KORVI_APP_DEPS REQUIRED IMPORTED_TARGET gtk+-3.0 webkit2gtk-4.1 libbrotlidec enchant-2)
target_link_libraries(korvi_app PUBLIC PkgConfig::KORVI_APP_DEPS Threads::Threads)

# The page build. It runs again whenever a file of the page changes.
set(KORVI_WEB_DIR ${PROJECT_SOURCE_DIR}/web)
set(KORVI_PAGE_DIST ${PROJECT_BINARY_DIR}/web-dist)
set(KORVI_PAGE_PACKED ${PROJECT_BINARY_DIR}/web-dist-br)
set(KORVI_PAGE_STAMP ${PROJECT_BINARY_DIR}/web-dist.stamp)
file(GLOB_RECURSE korvi_page_sources CONFIGURE_DEPENDS
  ${KORVI_WEB_DIR}/src/* ${KORVI_WEB_DIR}/public/*)
# The build's own settings, from the page's folder only (a recursive search
# would also take every tsconfig.json inside node_modules).
file(GLOB korvi_page_settings CONFIGURE_DEPENDS
  ${KORVI_WEB_DIR}/vite.config.* ${KORVI_WEB_DIR}/tsconfig*.json)
list(APPEND korvi_page_sources ${korvi_page_settings})
find_program(KORVI_NODE node REQUIRED)
find_program(KORVI_NPX npx REQUIRED)
add_custom_command(
  OUTPUT ${KORVI_PAGE_STAMP}
  COMMAND ${KORVI_NPX} --no-install vite build --logLevel warn --outDir ${KORVI_PAGE_DIST} --emptyOutDir
  COMMAND ${KORVI_NODE} ${PROJECT_SOURCE_DIR}/src/app/compress_page.mjs ${KORVI_PAGE_DIST} ${KORVI_PAGE_PACKED}
  COMMAND ${CMAKE_COMMAND} -E touch ${KORVI_PAGE_STAMP}
  WORKING_DIRECTORY ${KORVI_WEB_DIR}
  DEPENDS ${korvi_page_sources} ${KORVI_WEB_DIR}/index.html ${KORVI_WEB_DIR}/package.json
          ${KORVI_WEB_DIR}/package-lock.json ${PROJECT_SOURCE_DIR}/src/app/compress_page.mjs
  COMMENT "Building the page with Vite"
  VERBATIM)
add_custom_target(korvi_page_build DEPENDS ${KORVI_PAGE_STAMP})

# The packed page, one object for every program that shows it (the program
# and the tests' program with local services).
add_library(korvi_page_files OBJECT)
target_link_libraries(korvi_page_files PRIVATE korvi_base)
korvi_embed_folder(korvi_page_files korvi_page ${KORVI_PAGE_PACKED} DEPENDS ${KORVI_PAGE_STAMP})
add_dependencies(korvi_page_files korvi_page_build)

add_executable(korvi ${PROJECT_SOURCE_DIR}/src/app/main.cpp)
target_link_libraries(korvi PRIVATE korvi_app korvi_page_files)
set_target_properties(korvi PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})

# The page's contract (web/src/commands/contract.ts) is printed by this tool,
# from the command table and the plugins' rows.
add_executable(korvi-contract ${PROJECT_SOURCE_DIR}/src/app/korvi_contract_main.cpp)
target_link_libraries(korvi-contract PRIVATE korvi_app)
set_target_properties(korvi-contract PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})

# The updater checks signatures with libsodium; it downloads through the
# program's one HTTPS request (src/net).
pkg_check_modules(KORVI_APP_NET REQUIRED IMPORTED_TARGET libsodium)
target_link_libraries(korvi_app PUBLIC PkgConfig::KORVI_APP_NET)
