# `cmake --install BUILD_DIR [--prefix DIR]` installs Korvi as a desktop
# program in the XDG places below the prefix: the executable in bin/, the
# application entry in share/applications/ and the icon in the hicolor theme,
# both named after the application id, so the desktop's menu lists Korvi and
# matches its window to the entry.
include(GNUInstallDirs)
if(TARGET korvi)
  install(TARGETS korvi RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # Written at install time: the entry starts the program by the path it is
  # installed at, which `--prefix` may choose only then.
  install(CODE "
    set(KORVI_APP_ID ${KORVI_APP_ID})
    set(KORVI_INSTALLED_PROGRAM \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/korvi\")
    set(entry \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications/${KORVI_APP_ID}.desktop\")
    message(STATUS \"Installing: \${entry}\")
    configure_file(${PROJECT_SOURCE_DIR}/src/app/desktop/korvi.desktop.in \"\${entry}\" @ONLY)
  ")
  install(FILES ${PROJECT_SOURCE_DIR}/src/app/desktop/korvi.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
          RENAME ${KORVI_APP_ID}.svg)
  # Refreshes the menu's and the icon theme's caches when the tools are there
  # and the install goes to the running system (not into a staging DESTDIR).
  install(CODE [[
    if(NOT DEFINED ENV{DESTDIR} OR "$ENV{DESTDIR}" STREQUAL "")
      find_program(_upd update-desktop-database)
      find_program(_gtk gtk-update-icon-cache)
      if(_upd)
        execute_process(COMMAND ${_upd} -q "${CMAKE_INSTALL_PREFIX}/share/applications")
      endif()
      if(_gtk AND EXISTS "${CMAKE_INSTALL_PREFIX}/share/icons/hicolor/index.theme")
        execute_process(COMMAND ${_gtk} -q -t "${CMAKE_INSTALL_PREFIX}/share/icons/hicolor")
      endif()
    endif()
  ]])
endif()

if(TARGET korvi AND KORVI_TESTS)
  # Installs into a folder of the build and checks what landed where.
  add_test(NAME install_puts_the_program_in_the_xdg_places
           COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${PROJECT_BINARY_DIR}
                   -DPREFIX=${PROJECT_BINARY_DIR}/install-check -DAPP_ID=${KORVI_APP_ID}
                   -P ${PROJECT_SOURCE_DIR}/tests/app/install_check.cmake)
  set_tests_properties(install_puts_the_program_in_the_xdg_places PROPERTIES LABELS native)
endif()
