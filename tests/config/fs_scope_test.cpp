/*
 * Runs check_fs_path against a real folder tree, since links and missing folders can only be tried
 * on disk. SetUp builds the tree, the user folders that stand for the pattern variables, and one
 * scope from the real permission list; check() passes them on for each path. The tests cover
 * accepted paths, ways out of the folders, unset folders and the rank of deny over allow.
 */
#include "config/fs_scope.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

namespace korvi::config {
namespace {

namespace fs = std::filesystem;

// A home folder with Documents and Desktop, a folder beside it that is
// outside, and links from inside to outside.
class FsScopeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/korvi-scope-XXXXXX";
    // mkdtemp fills in tmpl and returns a pointer to it; the path takes a copy, so root_ outlives
    // the local array.
    root_ = mkdtemp(tmpl);
    home_ = root_ / "home" / "ann";
    fs::create_directories(home_ / "Documents");
    fs::create_directories(home_ / "Desktop");
    // The name begins with "ann", so a path in here starts with the same text as the home folder.
    // A comparison of bare text would take it for a path below home.
    fs::create_directories(root_ / "home" / "ann2");
    fs::create_directories(root_ / "outside");
    std::ofstream(root_ / "outside" / "secret.txt") << "s";
    std::ofstream(home_ / "Documents" / "book.txt") << "b";
    fs::create_directory_symlink(root_ / "outside", home_ / "Documents" / "escape");
    fs::create_symlink(root_ / "outside" / "secret.txt", home_ / "secret-link.txt");
    folders_ = UserFolders{home_, home_ / "Documents", home_ / "Desktop"};
    list_ = build_permission_list();
    // The pointer leads into list_, so list_ must not be replaced or changed while scopes_ is in
    // use.
    scopes_ = {&list_.scopes.at(1)};
  }
  void TearDown() override { fs::remove_all(root_); }

  Result<fs::path> check(const fs::path& p) { return check_fs_path(scopes_, folders_, p.string()); }

  fs::path root_, home_;
  UserFolders folders_;
  PermissionList list_;
  std::vector<const FsScope*> scopes_;
};

TEST_F(FsScopeTest, AllowsPathsBelowTheFolders) {
  // Only book.txt exists. The others show that a path may name something still to be created, even
  // below folders that are missing too, and that a name starting with a dot is matched as well.
  for (const fs::path& p : {home_ / "Documents" / "book.txt", home_ / "Desktop" / "new.txt",
                            home_ / "not-yet" / "deeper" / "file.json", home_ / ".korvi"}) {
    auto r = check(p);
    ASSERT_TRUE(r.ok()) << p;
    EXPECT_EQ(r.value(), p.lexically_normal());
  }
}

TEST_F(FsScopeTest, RefusesWhatResolvesOutside) {
  const fs::path refused[] = {
      root_ / "outside" / "secret.txt",
      home_ / ".." / "ann2" / "x.txt",                 // a sibling that shares the prefix
      home_ / "Documents" / ".." / ".." / "ann2",      // climbing out with ..
      home_ / "missing" / ".." / ".." / "ann2" / "x",  // .. after a folder that does not exist
      home_ / "Documents" / "escape" / "secret.txt",   // a folder link pointing outside
      home_ / "secret-link.txt",                       // a file link pointing outside
      home_,                                           // the folder itself is not below it
      "/etc/passwd",
  };
  for (const auto& p : refused) {
    auto r = check(p);
    ASSERT_FALSE(r.ok()) << p;
    // The message repeats the path as it was passed in, with its ".." parts unresolved.
    EXPECT_EQ(r.error(), "forbidden path: " + p.string());
  }
}

TEST_F(FsScopeTest, RefusesRelativeAndEmptyPaths) {
  // Relative paths are refused even where such a file exists below home, as with
  // Documents/book.txt.
  for (const char* p : {"", "Documents/book.txt", "../x"}) {
    auto r = check_fs_path(scopes_, folders_, p);
    ASSERT_FALSE(r.ok()) << p;
    EXPECT_EQ(r.error(), std::string("forbidden path: ") + p);
  }
}

TEST_F(FsScopeTest, UnsetFoldersMatchNothing) {
  // Documents outside home: allowed only through $DOCUMENT.
  fs::path docs = root_ / "outside";
  // This folder is not below home, so only the documents pattern can allow the file.
  folders_.documents = docs;
  EXPECT_TRUE(check(docs / "secret.txt").ok());
  folders_.documents.clear();
  EXPECT_FALSE(check(docs / "secret.txt").ok());
  folders_ = UserFolders{};
  EXPECT_FALSE(check(home_ / "Documents" / "book.txt").ok());
}

TEST_F(FsScopeTest, DenyPatternWins) {
  // The first list allows, the second denies. Documents/a matches both, so its refusal can come
  // only from the deny pattern; Desktop/a matches just the first.
  FsScope scope{{"$HOME/**"}, {"$HOME/Documents/**"}};
  std::vector<const FsScope*> scopes{&scope};
  EXPECT_TRUE(check_fs_path(scopes, folders_, (home_ / "Desktop" / "a").string()).ok());
  EXPECT_FALSE(check_fs_path(scopes, folders_, (home_ / "Documents" / "a").string()).ok());
}

}  // namespace
}  // namespace korvi::config
