# Warnings on for our own code; a warning is a fault to mend, not to silence.
add_compile_options(
  $<$<COMPILE_LANGUAGE:CXX>:-Wall> $<$<COMPILE_LANGUAGE:CXX>:-Wextra>
  $<$<COMPILE_LANGUAGE:CXX>:-Wpedantic> $<$<COMPILE_LANGUAGE:CXX>:-Wshadow>
  $<$<COMPILE_LANGUAGE:CXX>:-Wnon-virtual-dtor> $<$<COMPILE_LANGUAGE:CXX>:-Wold-style-cast>
  $<$<COMPILE_LANGUAGE:CXX>:-Woverloaded-virtual> $<$<COMPILE_LANGUAGE:CXX>:-Wimplicit-fallthrough>)

# GCC 12 reports -Wrestrict inside the standard library's own string
# operations when they are inlined at -O2 and above (GCC bug 105329, fixed in
# 13); the reports point at no fault of ours.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-restrict>)
endif()

# Off for a plain build, so that a newer compiler's new warning does not stop
# someone who only wants the program; scripts/build.sh and scripts/test.sh
# turn it on, which makes every warning a failed build for the developers.
option(KORVI_WERROR "Treat warnings as errors" OFF)
if(KORVI_WERROR)
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Werror>)
endif()
