// Each store operation that reads or writes through the file module keeps its
// own prefix in front of the module's text, including the texts of the
// module's refusals (a file that is no regular file, a link inside the
// project, a read-only file).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <string>

#include "project/book_fixture.hpp"
#include "project/cover_image.hpp"
#include "project/manifest_access.hpp"
#include "project/sections.hpp"
#include "support/results.hpp"

namespace korvi::project {
namespace {

namespace fs = std::filesystem;

class FileModuleErrors : public korvi::testing::BookTest {};

using korvi::testing::error_of;

// Each case breaks the project in one way, runs one operation and compares the full error text.
// The project is then repaired, so the cases do not depend on each other's damage.
TEST_F(FileModuleErrors, EachCallerKeepsItsPrefix) {
  const fs::path book = book_dir();
  // Kept so that the manifest can be written back after every case, whichever one replaced or
  // locked it.
  const std::string manifest = read_file(book / "korvi.json");
  // Lies outside the project and serves as the goal of both links, so following either one would
  // reach a file that is not the book's.
  write_file(home() / "secret.png", "private");
  const std::string link_refused = "the file is a symbolic link, which is not followed";
  const struct {
    const char* label;
    std::function<void()> fault;
    // Held as a function so that the operation runs after the fault is in place, not while the
    // table is being built.
    std::function<std::string()> run;
    std::string error;
  } cases[] = {
      {"manifest read",
       [&] {
         // The name must be free first, because mkfifo fails on a path that exists.
         fs::remove(book / "korvi.json");
         ::mkfifo((book / "korvi.json").c_str(), 0600);
       },
       [&] { return error_of(open_project(book.string())); },
       "Failed to read project manifest: not a regular file"},
      {"manifest write",
       [&] { fs::permissions(book / "korvi.json", static_cast<fs::perms>(0444)); },
       [&] { return error_of(rename_spine_entry(book.string(), "01-chapter-one", "One")); },
       "Failed to write manifest: the file is read-only"},
      {"section read",
       [&] { fs::create_symlink(home() / "secret.png", book / "chapters" / "linked.json"); },
       [&] { return error_of(load_chapter(book.string(), "chapter", "linked")); },
       "Failed to read chapter: " + link_refused},
      {"section write",
       [&] {
         fs::permissions(book / "chapters" / "01-chapter-one.json", static_cast<fs::perms>(0444));
       },
       [&] {
         return error_of(
             save_chapter(book.string(), "chapter", "01-chapter-one", json::Value("x")));
       },
       "Failed to write chapter: the file is read-only"},
      {"cover read",
       [&] { fs::create_symlink(home() / "secret.png", book / "assets" / "cover.png"); },
       [&] { return error_of(get_cover_image(book.string())); },
       "Failed to read cover: " + link_refused},
      {"cover copy", [&] { ::mkfifo((home() / "pipe.png").c_str(), 0600); },
       [&] { return error_of(set_cover_image(book.string(), (home() / "pipe.png").string())); },
       "Failed to copy cover image: not a regular file"},
  };
  for (const auto& c : cases) {
    c.fault();
    EXPECT_EQ(c.run(), c.error) << c.label;
    // Put the project back for the next case.
    std::error_code ec;
    // Removed before it is rewritten below, because by now it may be a pipe or a read-only file,
    // and opening either for writing could block or fail.
    fs::remove(book / "korvi.json", ec);
    // Removing a link takes away the link and not its goal, so secret.png remains for later cases.
    // The error code overloads keep a cleanup step from throwing.
    fs::remove(book / "assets" / "cover.png", ec);
    fs::permissions(book / "chapters" / "01-chapter-one.json", static_cast<fs::perms>(0644), ec);
    fs::remove(book / "chapters" / "linked.json", ec);
    write_file(book / "korvi.json", manifest);
  }
}

}  // namespace
}  // namespace korvi::project
