# The version and the application id come from the top-level CMakeLists.txt,
# the one place each is written (the install uses the same id).
target_compile_definitions(korvi_config PRIVATE KORVI_VERSION="${PROJECT_VERSION}"
                                                KORVI_APP_ID="${KORVI_APP_ID}")

# The maker's services belong to a build, not to the code: a build made
# without them checks for no update and its help chat reaches no one.
set(KORVI_UPDATE_ENDPOINT "" CACHE STRING
    "Base address of the update service (https://HOST[:PORT]); empty: no update checks")
set(KORVI_UPDATE_PUBKEY "" CACHE STRING
    "Base64 of the minisign public-key file that signs the updates")
set(KORVI_SUPPORT_BASE_URL "" CACHE STRING
    "Base address of the support service, ending in /api (https only); empty: no help chat service")
foreach(setting KORVI_UPDATE_ENDPOINT KORVI_SUPPORT_BASE_URL)
  if(NOT "${${setting}}" STREQUAL "" AND NOT "${${setting}}" MATCHES "^https://[^/?#@ ]+(/[^?# ]*)?$")
    message(FATAL_ERROR "${setting} must be an https:// address, not '${${setting}}'")
  endif()
endforeach()
if(NOT "${KORVI_SUPPORT_BASE_URL}" STREQUAL "" AND NOT "${KORVI_SUPPORT_BASE_URL}" MATCHES "/api$")
  message(FATAL_ERROR "KORVI_SUPPORT_BASE_URL must end in /api, not '${KORVI_SUPPORT_BASE_URL}'")
endif()
if(NOT "${KORVI_UPDATE_ENDPOINT}" STREQUAL "" AND "${KORVI_UPDATE_PUBKEY}" STREQUAL "")
  message(FATAL_ERROR "KORVI_UPDATE_ENDPOINT needs KORVI_UPDATE_PUBKEY: updates are only installed when signed")
endif()
set_property(SOURCE ${PROJECT_SOURCE_DIR}/src/config/build_settings.cpp APPEND PROPERTY COMPILE_DEFINITIONS
  KORVI_UPDATE_ENDPOINT="${KORVI_UPDATE_ENDPOINT}"
  KORVI_UPDATE_PUBKEY="${KORVI_UPDATE_PUBKEY}"
  KORVI_SUPPORT_BASE_URL="${KORVI_SUPPORT_BASE_URL}")
