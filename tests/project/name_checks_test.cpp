/*
 * Pins down which names may become a file inside a project folder: separators, colons and NUL
 * characters are refused, as are the empty name, "." and "..", while other dots, accents and
 * dashes pass.
 */
#include "project/name_checks.hpp"

#include <gtest/gtest.h>

#include <string>

namespace korvi::project {
namespace {

TEST(NameChecks, RefusesNamesThatReachOutsideTheirFolder) {
  // The explicit length 9 keeps the NUL and what follows it; built from the bare literal the
  // string would stop at "cut", which is a valid name.
  const std::string refused[] = {
      "../korvi", "a/b", "a\\b", "C:x", "stream:name", std::string("cut\0short", 9), "/etc/passwd",
  };
  for (const auto& name : refused) {
    auto checked = check_section_file_name(name);
    EXPECT_FALSE(checked.ok()) << name;
  }
  // The second argument is the wording that the error text uses for the kind of name.
  auto checked = check_file_name("../x", "note id");
  ASSERT_FALSE(checked.ok());
  EXPECT_EQ(checked.error(),
            "Invalid note id '../x': it must not contain '/', '\\', ':' or a NUL character");
}

TEST(NameChecks, AcceptsPlainNames) {
  for (const char* name :
       {"01-chapter-one", "title-page", "été-1942", "a.json", "-2", "...", ".a"}) {
    EXPECT_TRUE(check_section_file_name(name).ok()) << name;
  }
}

TEST(NameChecks, RefusesTheNamesThatNameNoFile) {
  // Checked before ".json" is added: "" and ".." would otherwise become the
  // hidden files ".json" and "...json".
  for (const char* name : {"", ".", ".."}) {
    auto checked = check_file_name(name, "file name");
    ASSERT_FALSE(checked.ok()) << name;
    EXPECT_EQ(checked.error(),
              "Invalid file name '" + std::string(name) + "': it is not a file name");
  }
}

}  // namespace
}  // namespace korvi::project
