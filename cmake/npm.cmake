# korvi_npm_ci(DIR): installs the npm packages of DIR exactly as its lock file
# says, at configure time, when the lock file changed since the last install.
# It keeps the same stamp as scripts/npm-install.sh (node_modules/.korvi-lock-sum,
# the lock file's SHA-256), so the two never install twice. CMake configures
# again by itself when a lock file changes, which installs again.
option(KORVI_NPM_INSTALL "Run npm ci during configuration when a lock file changed" ON)

function(korvi_npm_ci dir)
  set(lock ${dir}/package-lock.json)
  if(NOT EXISTS ${lock})
    return()
  endif()
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${lock})
  file(RELATIVE_PATH shown ${PROJECT_SOURCE_DIR} ${dir})
  file(SHA256 ${lock} sum)
  set(stamp ${dir}/node_modules/.korvi-lock-sum)
  if(EXISTS ${stamp})
    file(READ ${stamp} installed)
    string(STRIP "${installed}" installed)
    if(installed STREQUAL sum)
      return()
    endif()
  endif()
  if(NOT KORVI_NPM_INSTALL)
    message(FATAL_ERROR "The npm packages of ${shown}/ are missing or older than its lock file: "
                        "run `bash scripts/npm-install.sh` and configure again.")
  endif()
  find_program(KORVI_NPM npm)
  if(NOT KORVI_NPM)
    message(FATAL_ERROR "Building Korvi needs node and npm: run `bash scripts/install-deps.sh` "
                        "and configure again.")
  endif()
  message(STATUS "Installing the npm packages of ${shown}/ (npm ci)")
  execute_process(
    COMMAND ${KORVI_NPM} ci --no-audit --no-fund --loglevel=error
    WORKING_DIRECTORY ${dir}
    RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "`npm ci` failed in ${shown}/ (see above): run `bash scripts/npm-install.sh` "
                        "once it can reach the npm registry, and configure again.")
  endif()
  file(WRITE ${stamp} "${sum}\n")
endfunction()
