/*
 * Checks what remove_file_if_present does with files, missing paths, links, folders and paths it
 * may not look into. Success means that nothing is left at the path, so absence counts as success,
 * but a folder or a failed lookup is an error. After each removal the tests also look at what must
 * have survived.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/files.hpp"
#include "support/results.hpp"
#include "support/temp_home.hpp"

namespace korvi {
namespace {

namespace fs = std::filesystem;
using korvi::testing::error_of;

class FileRemoval : public korvi::testing::TempHome {};

TEST_F(FileRemoval, AFileThatIsAlreadyGoneCountsAsRemoved) {
  write_file(home() / "a.json", "{}");
  write_file(home() / "plain", "x");
  // The order matters: the first row removes a.json, so that the second meets it missing.
  const struct {
    fs::path path;
    std::string error;
  } cases[] = {
      {home() / "a.json", "(succeeded)"},
      {home() / "a.json", "(succeeded)"},                // gone by now
      {home() / "no-folder" / "b.json", "(succeeded)"},  // a missing folder on the way
      {home() / "plain" / "b.json", "(succeeded)"},      // a file where a folder should be
  };
  for (const auto& c : cases)
    EXPECT_EQ(error_of(remove_file_if_present(c.path)), c.error) << c.path;
  EXPECT_EQ(names_in(home()), std::vector<std::string>{"plain"});
}

TEST_F(FileRemoval, ALinkIsRemovedAndNotWhatItPointsAt) {
  write_file(home() / "outside.txt", "must stay");
  fs::create_symlink(home() / "outside.txt", home() / "link.json");
  // A check that follows links would take this one for absent and leave it in place.
  fs::create_symlink(home() / "nowhere", home() / "dangling.json");
  EXPECT_TRUE(remove_file_if_present(home() / "link.json").ok());
  EXPECT_TRUE(remove_file_if_present(home() / "dangling.json").ok());
  EXPECT_EQ(names_in(home()), std::vector<std::string>{"outside.txt"});
  EXPECT_EQ(read_file(home() / "outside.txt"), "must stay");
}

TEST_F(FileRemoval, AFolderIsNeverRemoved) {
  write_file(home() / "folder.json" / "inside.json", "{}");
  EXPECT_EQ(error_of(remove_file_if_present(home() / "folder.json")), "Is a directory");
  EXPECT_EQ(read_file(home() / "folder.json" / "inside.json"), "{}");
}

TEST_F(FileRemoval, AFileThatCannotBeExaminedIsAnErrorNotAbsent) {
  // Root passes the permission check, so the expected error would not come.
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not hold for root";
  write_file(home() / "locked" / "a.json", "{}");
  ::chmod((home() / "locked").c_str(), 0);
  EXPECT_EQ(error_of(remove_file_if_present(home() / "locked" / "a.json")), "Permission denied");
  ::chmod((home() / "locked").c_str(), 0700);
  // This read works only because the folder's mode was put back first.
  EXPECT_EQ(read_file(home() / "locked" / "a.json"), "{}");
}

}  // namespace
}  // namespace korvi
