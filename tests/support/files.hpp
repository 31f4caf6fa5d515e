#pragma once
// Plain file helpers for setting up and checking tests. They go around the
// program's own file module on purpose: a test must not depend on the code
// it checks to see what is on disk.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace korvi::testing {

// Writes `bytes` to `path`, creating missing folders.
void write_file(const std::filesystem::path& path, std::string_view bytes);

// The file's bytes; empty when it cannot be read.
std::string read_file(const std::filesystem::path& path);

// The names in a folder, sorted, to see exactly what an operation left.
std::vector<std::string> names_in(const std::filesystem::path& folder);

// The permission bits (as 0644) of the file at `path`, links not followed.
unsigned mode_of(const std::filesystem::path& path);

// A fixture file of the test program's own fixtures folder.
#ifdef KORVI_TEST_FIXTURES
inline std::string read_fixture(const std::string& name) {
  return read_file(std::string(KORVI_TEST_FIXTURES) + "/" + name);
}
#endif

}  // namespace korvi::testing
