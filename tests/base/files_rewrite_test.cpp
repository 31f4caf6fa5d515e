// Rewrites of a file saved again and again: each keeps the version it
// replaced under a hidden name and the next writes over that one, but only
// where nobody else can be holding it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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
  // The hidden files the rewrites kept beside their targets.
  std::vector<fs::path> kept(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& name : names_in(folder))
      if (name.starts_with(".korvi-")) found.push_back(folder / name);
    return found;
  }
  std::vector<fs::path> kept() { return kept(home()); }
  std::vector<std::string> kept_texts(const fs::path& folder) {
    std::vector<std::string> texts;
    for (const auto& file : kept(folder)) texts.push_back(read_file(file));
    std::sort(texts.begin(), texts.end());
    return texts;
  }
  std::vector<std::string> kept_texts() { return kept_texts(home()); }
  fs::path kept_holding(const std::string& text, const fs::path& folder) {
    for (const auto& file : kept(folder))
      if (read_file(file) == text) return file;
    ADD_FAILURE() << "no kept file holds " << text;
    return {};
  }
  fs::path kept_holding(const std::string& text) { return kept_holding(text, home()); }
};

ino_t inode_of(const fs::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

std::vector<std::string> sorted(std::vector<std::string> texts) {
  std::sort(texts.begin(), texts.end());
  return texts;
}

TEST_F(Rewrite, TheTwoVersionsBeforeAreKeptAndTheOlderIsWrittenOver) {
  // On ext4 (the home of the tests here) and, where it is to be had, on a
  // file system in memory, where the folder is flushed before a kept file is
  // written over.
  std::vector<fs::path> folders = {home()};
  char shm[] = "/dev/shm/korvi-rewrite-XXXXXX";
  if (::mkdtemp(shm)) folders.emplace_back(shm);
  for (const auto& folder : folders) {
    SCOPED_TRACE(folder.string());
    const auto target = folder / "chapter.json";
    write_file(target, "version one");
    const std::vector<std::string> versions = {
        "version one", "version two, a good deal longer than the first",
        "three",       std::string(100'000, '4'),
        "five",        "six"};
    for (std::size_t k = 1; k < versions.size(); ++k) {
      SCOPED_TRACE(versions[k].substr(0, 20));
      // From the third rewrite on, the new text goes into the file that kept
      // the oldest version: three files take turns, none is made or freed.
      const ino_t oldest = k >= 3 ? inode_of(kept_holding(versions[k - 3], folder)) : 0;
      ASSERT_TRUE(rewrite_file(target, versions[k]).ok());
      EXPECT_EQ(read_file(target), versions[k]);
      const std::vector<std::string> before(versions.begin() + (k >= 2 ? k - 2 : 0),
                                            versions.begin() + k);
      EXPECT_EQ(kept_texts(folder), sorted(before));
      if (oldest != 0) {
        EXPECT_EQ(inode_of(target), oldest);
      }
    }
  }
  if (folders.size() > 1) fs::remove_all(folders[1]);
}

TEST_F(Rewrite, AKeptFileThatOthersMayHoldIsNeverWrittenOver) {
  const auto outside = home() / "outside" / "precious.txt";
  struct Case {
    const char* what;
    // Done to the oldest kept file before the rewrite that would write over
    // it; gives the check of what the interfering party sees afterwards.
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
    ASSERT_TRUE(rewrite_file(target, "newer").ok());
    const auto check = c.interfere(kept_holding("old"));
    ASSERT_TRUE(rewrite_file(target, "newest").ok());
    EXPECT_EQ(read_file(target), "newest");
    EXPECT_TRUE(check());
    EXPECT_EQ(read_file(outside), "precious");
    EXPECT_EQ(kept_texts(), sorted({"new", "newer"}));
    ASSERT_TRUE(rewrite_file(target, "last").ok());
    EXPECT_EQ(read_file(target), "last");
    EXPECT_EQ(kept_texts(), sorted({"newer", "newest"}));
  }
}

TEST_F(Rewrite, ASecondRewriteWhileTheFirstRunsReplacesPlainlyAndKeepsNothing) {
  const auto target = home() / "chapter.json";
  write_file(target, "old");
  auto first = StagedFile::create(target, rewrite_staging);
  ASSERT_TRUE(first.ok());
  ASSERT_TRUE(first->write("first").ok());
  auto second = StagedFile::create(target, rewrite_staging);
  ASSERT_TRUE(second.ok());
  ASSERT_TRUE(second->write("second").ok());
  ASSERT_TRUE(second->commit().ok());
  EXPECT_EQ(read_file(target), "second");
  // Only the first's own temporary stands beside the target.
  EXPECT_EQ(kept(), std::vector<fs::path>{first->temporary_path()});
  ASSERT_TRUE(first->commit().ok());
  EXPECT_EQ(read_file(target), "first");
  EXPECT_EQ(kept_texts(), std::vector<std::string>{"second"});
  ASSERT_TRUE(rewrite_file(target, "third").ok());
  EXPECT_EQ(kept_texts(), sorted({"first", "second"}));
}

TEST_F(Rewrite, TheTargetKeepsItsPermissionsWhicheverFileTakesItsPlace) {
  const auto target = home() / "chapter.json";
  write_file(target, "old");
  fs::permissions(target, static_cast<fs::perms>(0600));
  ASSERT_TRUE(rewrite_file(target, "one").ok());
  ASSERT_TRUE(rewrite_file(target, "two").ok());
  EXPECT_EQ(mode_of(target), 0600u);
  fs::permissions(target, static_cast<fs::perms>(0640));
  ASSERT_TRUE(rewrite_file(target, "three").ok());  // written over the 0600 file
  EXPECT_EQ(mode_of(target), 0640u);
  EXPECT_EQ(read_file(target), "three");
}

TEST_F(Rewrite, AKeptFileGoesWithItsTargetAndWithTheStaleTemporaries) {
  const auto target = home() / "chapter.json";
  for (auto remove : {remove_file, remove_file_if_present}) {
    write_file(target, "old");
    ASSERT_TRUE(rewrite_file(target, "new").ok());
    ASSERT_TRUE(rewrite_file(target, "newer").ok());
    ASSERT_EQ(names_in(home()).size(), 3u);
    ASSERT_TRUE(remove(target).ok());
    EXPECT_TRUE(names_in(home()).empty());
  }
  // Cleared away as an interrupted save's temporaries when the project opens;
  // the next rewrites then keep new ones.
  write_file(target, "old");
  ASSERT_TRUE(rewrite_file(target, "new").ok());
  ASSERT_TRUE(rewrite_file(target, "newer").ok());
  ASSERT_TRUE(remove_stale_temporaries(home()).ok());
  EXPECT_EQ(names_in(home()), std::vector<std::string>{"chapter.json"});
  for (const char* text : {"one", "two", "three"}) ASSERT_TRUE(rewrite_file(target, text).ok());
  EXPECT_EQ(read_file(target), "three");
  EXPECT_EQ(kept_texts(), sorted({"one", "two"}));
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
