# cmake -DPROGRAM=... [-DARGS=...] -DCOMMITTED=FILE -DREGENERATE=TEXT -P check_generated.cmake
# Fails while the committed FILE differs from what PROGRAM prints.
execute_process(COMMAND ${PROGRAM} ${ARGS} OUTPUT_VARIABLE generated RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} ${ARGS} failed with status ${status}")
endif()
file(READ ${COMMITTED} committed)
if(NOT generated STREQUAL committed)
  message(FATAL_ERROR "${COMMITTED} is out of date; regenerate it with: ${REGENERATE}")
endif()
