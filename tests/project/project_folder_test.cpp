// Operations given an empty path or a folder that is no project: refused with
// a clear text, and nothing is made or changed anywhere.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>

#include "base/json_value.hpp"
#include "model/metadata_args.hpp"
#include "project/book_fixture.hpp"
#include "project/cover_image.hpp"
#include "project/metadata.hpp"
#include "project/sections.hpp"

namespace korvi::project {
namespace {

using ::testing::IsEmpty;

// Turns a success into a text of its own, so an operation that wrongly succeeds shows up as a
// mismatch in the comparison instead of needing a separate check. A template, because the
// operations return different result types.
template <class R>
std::string error_of(const R& result) {
  return result.ok() ? std::string("(succeeded)") : result.error();
}

// Ties an operation's name to a call that needs only the project path, so that one loop can try
// them all on the same bad folder.
struct Operation {
  const char* name;
  std::function<std::string(const std::string& project)> run;  // the error text
};

// The other arguments are ones that would suit a new book, such as its first chapter
// "01-chapter-one", so the project path is the only thing left to refuse. The picture path is
// captured by copy because the returned functions can outlive the reference parameter.
std::vector<Operation> operations(const std::string& picture) {
  return {
      {"open_project", [](const std::string& p) { return error_of(open_project(p)); }},
      {"load_chapter",
       [](const std::string& p) { return error_of(load_chapter(p, "chapter", "01-chapter-one")); }},
      {"save_chapter",
       [](const std::string& p) {
         // The content is a plain null value; the refusal has to come from the project path,
         // whatever is being saved.
         return error_of(save_chapter(p, "chapter", "01-chapter-one", json::Value()));
       }},
      {"create_chapter",
       [](const std::string& p) { return error_of(create_chapter(p, "Two", std::nullopt)); }},
      {"create_matter_page",
       [](const std::string& p) {
         return error_of(create_matter_page(p, "Dedication", "front-matter"));
       }},
      {"delete_chapter",
       [](const std::string& p) {
         return error_of(delete_chapter(p, "01-chapter-one", SpineEntryType::Chapter));
       }},
      {"rename_spine_entry",
       [](const std::string& p) {
         return error_of(rename_spine_entry(p, "01-chapter-one", "One"));
       }},
      {"reorder_spine", [](const std::string& p) { return error_of(reorder_spine(p, {})); }},
      {"update_project_metadata",
       [](const std::string& p) {
         UpdateProjectMetadataArgs args;
         args.project_path = p;
         args.title = "New";
         return error_of(update_project_metadata(args));
       }},
      {"set_cover_image",
       [picture](const std::string& p) { return error_of(set_cover_image(p, picture)); }},
      {"get_cover_image", [](const std::string& p) { return error_of(get_cover_image(p)); }},
      {"remove_cover_image", [](const std::string& p) { return error_of(remove_cover_image(p)); }},
  };
}

class ProjectFolder : public korvi::testing::BookTest {
 protected:
  // Writes the file anew at each call, outside the book folder. Its three bytes are no real image,
  // which does not matter here because the tests expect the project to be refused, not the
  // picture.
  std::string picture() const {
    const auto path = home() / "pictures" / "front.png";
    write_file(path, "png");
    return path.string();
  }
};

TEST_F(ProjectFolder, AnEmptyPathIsRefusedAndNeverMeansTheCurrentFolder) {
  // The current folder is a project: had "" meant it, the book would change.
  char old_cwd[4096];
  ASSERT_NE(::getcwd(old_cwd, sizeof old_cwd), nullptr);
  // From here on a relative path resolves inside the book, which is what makes a mistaken use of
  // "" visible.
  ASSERT_EQ(::chdir(book().c_str()), 0);
  // Taken before the loop, so that a change made by any one of the operations shows up afterwards.
  const std::string manifest_before = read_file(book_dir() / "korvi.json");
  const auto chapters_before = names_in(book_dir() / "chapters");
  for (const Operation& op : operations(picture())) {
    // All operations share one text for an empty path, whichever step each would otherwise start
    // with.
    EXPECT_EQ(op.run(""), "Project path is empty") << op.name;
  }
  EXPECT_EQ(read_file(book_dir() / "korvi.json"), manifest_before);
  EXPECT_EQ(names_in(book_dir() / "chapters"), chapters_before);
  EXPECT_FALSE(std::filesystem::exists(book_dir() / "assets" / "cover.png"));
  // The current folder belongs to the whole process, so it is put back for the tests that run
  // after this one.
  ASSERT_EQ(::chdir(old_cwd), 0);
}

TEST_F(ProjectFolder, WritersMakeNothingInAFolderThatIsNoProject) {
  // A folder laid out like a project, but without korvi.json.
  const auto plain = home() / "plain";
  // With the chapters folder in place, the missing manifest is the only reason left for a refusal.
  std::filesystem::create_directories(plain / "chapters");
  // These names are looked up in operations(). The list leaves out open_project, load_chapter,
  // get_cover_image and remove_cover_image; a new operation that writes belongs in both places.
  const char* writers[] = {
      "save_chapter",  "create_chapter",     "create_matter_page",      "delete_chapter",
      "reorder_spine", "rename_spine_entry", "update_project_metadata", "set_cover_image"};
  const auto ops = operations(picture());
  for (const char* name : writers) {
    // One side is made a std::string so that the names are compared as text and not as pointers.
    const auto op = std::find_if(ops.begin(), ops.end(),
                                 [&](const Operation& o) { return o.name == std::string(name); });
    // A misspelt name ends the test here instead of dereferencing the end iterator.
    ASSERT_NE(op, ops.end()) << name;
    EXPECT_EQ(op->run(plain.string()), "Failed to read project manifest: No such file or directory")
        << name;
    // Checked after each operation, so the message names the one that left something behind. The
    // exact list also rules out a freshly made korvi.json.
    EXPECT_EQ(names_in(plain), std::vector<std::string>{"chapters"}) << name;
    EXPECT_THAT(names_in(plain / "chapters"), IsEmpty()) << name;
  }
}

TEST_F(ProjectFolder, AManifestThatIsAFolderIsNoProjectEither) {
  const auto odd = home() / "odd";
  // A folder named korvi.json would satisfy a plain check for existence; only reading it as a file
  // fails.
  std::filesystem::create_directories(odd / "korvi.json");
  std::filesystem::create_directories(odd / "chapters");
  auto saved = save_chapter(odd.string(), "chapter", "one", json::Value("x"));
  ASSERT_FALSE(saved.ok());
  EXPECT_EQ(saved.error(), "Failed to read project manifest: Is a directory");
  // The manifest is read before the section is written, so "one.json" never appears.
  EXPECT_THAT(names_in(odd / "chapters"), IsEmpty());
}

}  // namespace
}  // namespace korvi::project
