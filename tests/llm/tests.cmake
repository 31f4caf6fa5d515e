# The LLM tests talk to the fake LLM service on 127.0.0.1.
target_link_libraries(korvi_llm_tests PRIVATE korvi_fake_llm_server)
# One test runs the fake-llm-server program itself.
add_dependencies(korvi_llm_tests fake-llm-server)
