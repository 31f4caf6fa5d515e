# The request benchmark asks the tests' fake service on this machine.
if(TARGET korvi_fake_llm_server)
  target_link_libraries(bench_https PRIVATE korvi_fake_llm_server ${CMAKE_DL_LIBS})
else()
  set_target_properties(bench_https PROPERTIES EXCLUDE_FROM_ALL ON)
endif()
