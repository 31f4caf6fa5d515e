#include "project/name_checks.hpp"

#include <gtest/gtest.h>

#include <string>

namespace korvi::project {
namespace {

TEST(NameChecks, RefusesNamesThatReachOutsideTheirFolder) {
  const std::string refused[] = {
      "../korvi", "a/b", "a\\b", "C:x", "stream:name", std::string("cut\0short", 9), "/etc/passwd",
  };
  for (const auto& name : refused) {
    auto checked = check_section_file_name(name);
    EXPECT_FALSE(checked.ok()) << name;
  }
  auto checked = check_file_name("../x", ".json", "note id");
  ASSERT_FALSE(checked.ok());
  EXPECT_EQ(checked.error(),
            "Invalid note id '../x': it must not contain '/', '\\', ':' or a NUL character");
}

TEST(NameChecks, AcceptsPlainNamesIncludingTheEmptyOneThatNamesDotJson) {
  // The store itself makes "" for a title without letters (file ".json"), and
  // "." or ".." followed by ".json" are ordinary file names.
  for (const char* name :
       {"01-chapter-one", "title-page", "", ".", "..", "été-1942", "a.json", "-2"}) {
    EXPECT_TRUE(check_section_file_name(name).ok()) << name;
  }
}

TEST(NameChecks, RefusesWhatIsNoFileNameOnceTheEndingIsAdded) {
  for (const char* name : {"", ".", ".."}) {
    auto checked = check_file_name(name, "", "file name");
    ASSERT_FALSE(checked.ok()) << name;
    EXPECT_EQ(checked.error(),
              "Invalid file name '" + std::string(name) + "': it is not a file name");
  }
}

}  // namespace
}  // namespace korvi::project
