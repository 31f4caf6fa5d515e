/*
 * Checks which names list_json_files returns from a folder, and that a missing folder gives an
 * error rather than an empty list.
 */
#include "base/json_files.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/results.hpp"
#include "support/temp_home.hpp"

namespace korvi {
namespace {

namespace fs = std::filesystem;

class JsonFiles : public korvi::testing::TempHome {};

TEST_F(JsonFiles, ListsExactlyTheNamesEndingInDotJson) {
  const fs::path folder = home() / "store";
  // Case matters, and a bare ".json" is left out although ".e.json" counts.
  for (const char* name : {"a.json", "b.json", ".json", "c.JSON", "d.json.bak", ".e.json", "f"}) {
    korvi::testing::write_file(folder / name, "{}");
  }
  fs::create_directories(folder / "sub.json.d");
  auto files = list_json_files(folder);
  ASSERT_TRUE(files.ok()) << files.error();
  std::vector<std::string> names;
  for (const fs::path& f : *files) names.push_back(f.filename().string());
  // A directory is read in no fixed order, so the names are sorted before comparing.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{".e.json", "a.json", "b.json"}));
}

TEST_F(JsonFiles, AFolderThatCannotBeOpenedIsAnError) {
  EXPECT_EQ(korvi::testing::error_of(list_json_files(home() / "missing")),
            "No such file or directory");
}

}  // namespace
}  // namespace korvi
