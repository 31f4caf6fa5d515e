# The version and the application id come from the top-level CMakeLists.txt,
# the one place each is written (the install uses the same id).
target_compile_definitions(korvi_config PRIVATE KORVI_VERSION="${PROJECT_VERSION}"
                                                KORVI_APP_ID="${KORVI_APP_ID}")
