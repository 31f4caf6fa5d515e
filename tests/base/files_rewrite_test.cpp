// Rewrites of a file saved again and again: each keeps the version it
// replaced under a hidden name and the next writes over that one, but only
// where nobody else can be holding it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/files.hpp"
#include "support/files.hpp"
#include "support/rewrite.hpp"
#include "support/temp_home.hpp"

namespace korvi {
namespace {

namespace fs = std::filesystem;
using testing::mode_of;
using testing::names_in;
using testing::read_file;
using testing::rewrite_file;
using testing::write_file;

class Rewrite : public korvi::testing::TempHome {
 protected:
  // The one hidden file a rewrite kept beside the target.
  fs::path kept() {
    std::vector<fs::path> found;
    for (const auto& name : names_in(home()))
      if (name.starts_with(".korvi-")) found.push_back(home() / name);
    EXPECT_EQ(found.size(), 1u);
    return found.empty() ? fs::path() : found.front();
  }
};

ino_t inode_of(const fs::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

TEST_F(Rewrite, EachRewriteWritesOverTheVersionTheOneBeforeKept) {
  const auto target = home() / "chapter.json";
  write_file(target, "version one");
  const std::vector<std::string> versions = {"version two, a good deal longer than the first",
                                             "three", std::string(100'000, '4'), "five"};
  std::string before = "version one";
  ino_t kept_inode = 0;
  for (const auto& text : versions) {
    SCOPED_TRACE(text.substr(0, 20));
    ASSERT_TRUE(rewrite_file(target, text).ok());
    EXPECT_EQ(read_file(target), text);
    ASSERT_EQ(names_in(home()).size(), 2u);
    EXPECT_EQ(read_file(kept()), before) << "the kept file is the version replaced";
    // From the second rewrite on, the new text went into the file the one
    // before had kept: two files take turns, none is made or freed.
    if (kept_inode != 0) {
      EXPECT_EQ(inode_of(target), kept_inode);
    }
    kept_inode = inode_of(kept());
    before = text;
  }
}

TEST_F(Rewrite, AKeptFileThatOthersMayHoldIsNeverWrittenOver) {
  const auto outside = home() / "outside" / "precious.txt";
  struct Case {
    const char* what;
    // Done to the kept file between two rewrites; returns what to check
    // afterwards: true when the interfering party still sees its bytes.
    std::function<std::function<bool()>(const fs::path& kept)> interfere;
  };
  const Case cases[] = {
      {"a reader has the old version open",
       [](const fs::path& kept) -> std::function<bool()> {
         const int fd = ::open(kept.c_str(), O_RDONLY);
         return [fd] {
           char buffer[64] = {};
           const ssize_t got = ::pread(fd, buffer, sizeof buffer, 0);
           ::close(fd);
           return std::string(buffer, got > 0 ? static_cast<std::size_t>(got) : 0) == "old";
         };
       }},
      {"a second link to it",
       [this](const fs::path& kept) -> std::function<bool()> {
         const auto other = home() / "outside" / "link";
         fs::create_hard_link(kept, other);
         return [other] { return read_file(other) == "old"; };
       }},
      {"it became a link to another file",
       [&outside](const fs::path& kept) -> std::function<bool()> {
         fs::remove(kept);
         fs::create_symlink(outside, kept);
         return [&outside] { return read_file(outside) == "precious"; };
       }},
      {"it is gone",
       [](const fs::path& kept) -> std::function<bool()> {
         fs::remove(kept);
         return [] { return true; };
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(home());
    fs::create_directories(home());
    write_file(outside, "precious");
    const auto target = home() / "chapter.json";
    write_file(target, "old");
    ASSERT_TRUE(rewrite_file(target, "new").ok());
    const auto check = c.interfere(kept());
    ASSERT_TRUE(rewrite_file(target, "newer").ok());
    EXPECT_EQ(read_file(target), "newer");
    EXPECT_TRUE(check());
    EXPECT_EQ(read_file(outside), "precious");
    EXPECT_EQ(read_file(kept()), "new");
    ASSERT_TRUE(rewrite_file(target, "newest").ok());
    EXPECT_EQ(read_file(target), "newest");
  }
}

TEST_F(Rewrite, TheTargetKeepsItsPermissionsWhicheverFileTakesItsPlace) {
  const auto target = home() / "chapter.json";
  write_file(target, "old");
  fs::permissions(target, static_cast<fs::perms>(0600));
  ASSERT_TRUE(rewrite_file(target, "one").ok());
  EXPECT_EQ(mode_of(target), 0600u);
  fs::permissions(target, static_cast<fs::perms>(0640));
  ASSERT_TRUE(rewrite_file(target, "two").ok());  // written over the 0600 file
  EXPECT_EQ(mode_of(target), 0640u);
  EXPECT_EQ(read_file(target), "two");
}

TEST_F(Rewrite, AKeptFileGoesWithItsTargetAndWithTheStaleTemporaries) {
  const auto target = home() / "chapter.json";
  for (auto remove : {remove_file, remove_file_if_present}) {
    write_file(target, "old");
    ASSERT_TRUE(rewrite_file(target, "new").ok());
    ASSERT_EQ(names_in(home()).size(), 2u);
    ASSERT_TRUE(remove(target).ok());
    EXPECT_TRUE(names_in(home()).empty());
  }
  // Cleared away as an interrupted save's temporary when the project opens;
  // the next rewrite then makes a new one.
  write_file(target, "old");
  ASSERT_TRUE(rewrite_file(target, "new").ok());
  ASSERT_TRUE(remove_stale_temporaries(home()).ok());
  EXPECT_EQ(names_in(home()), std::vector<std::string>{"chapter.json"});
  ASSERT_TRUE(rewrite_file(target, "newer").ok());
  EXPECT_EQ(read_file(target), "newer");
  EXPECT_EQ(read_file(kept()), "new");
}

TEST_F(Rewrite, ANewTargetOrALinkAtTheTargetKeepsNothing) {
  const auto outside = home() / "outside.txt";
  write_file(outside, "must stay");
  const auto linked = home() / "note.json";
  fs::create_symlink(outside, linked);
  ASSERT_TRUE(rewrite_file(linked, "new").ok());
  EXPECT_FALSE(fs::is_symlink(linked));
  EXPECT_EQ(read_file(linked), "new");
  EXPECT_EQ(read_file(outside), "must stay");

  const auto fresh = home() / "fresh.json";
  ASSERT_TRUE(rewrite_file(fresh, "first").ok());
  EXPECT_EQ(read_file(fresh), "first");
  EXPECT_EQ(names_in(home()), (std::vector<std::string>{"fresh.json", "note.json", "outside.txt"}));
}

}  // namespace
}  // namespace korvi
