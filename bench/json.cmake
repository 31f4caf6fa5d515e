# The JSON benchmark compares the in-house engine with nlohmann-json on the
# same input; nlohmann-json is used here only.
find_package(nlohmann_json 3 REQUIRED)
target_link_libraries(bench_json PRIVATE nlohmann_json::nlohmann_json)
