/*
 * Checks how update_project_metadata merges optional fields into korvi.json: an unset field keeps
 * its value, and a given one is stored as passed, without validation. The tests look at the
 * returned manifest and at a fresh open_project, because the two differ in `modified`: the answer
 * carries the stamp from before the write, the file a new one.
 */
#include "project/metadata.hpp"

#include <gtest/gtest.h>

#include "project/book_fixture.hpp"

namespace korvi::project {
namespace {

class Metadata : public korvi::testing::BookTest {};

TEST_F(Metadata, OnlyGivenFieldsChangeAndTheAnswerKeepsTheOldModified) {
  // Sets `modified` to a fixed date in 2000, so a fresh stamp differs from it however fast the
  // test runs.
  age_manifest();
  UpdateProjectMetadataArgs args;
  args.project_path = book();
  args.theme = "no-such-theme";
  auto updated = update_project_metadata(args);
  ASSERT_TRUE(updated.ok()) << updated.error();
  EXPECT_EQ(updated->theme, "no-such-theme");
  EXPECT_EQ(updated->title, "Book");
  EXPECT_EQ(updated->author.name, "Ann");
  EXPECT_EQ(updated->modified, "2000-01-01T00:00:00+00:00");

  auto stored = open_project(book());
  ASSERT_TRUE(stored.ok());
  EXPECT_EQ(stored->theme, "no-such-theme");
  EXPECT_NE(stored->modified, "2000-01-01T00:00:00+00:00");
}

TEST_F(Metadata, EveryFieldGoesToItsPlaceAsPassed) {
  UpdateProjectMetadataArgs args;
  args.project_path = book();
  args.title = " New Title ";
  args.subtitle = "Sub";
  // An empty string is a given value, not an unset field, so it replaces "Ann".
  args.author_name = "";
  args.author_bio = "Bio";
  args.language = "xx-not-a-language";
  args.isbn = "not an isbn";
  args.publisher = "Pub";
  args.trim_size = "3x3";
  auto updated = update_project_metadata(args);
  ASSERT_TRUE(updated.ok());
  auto stored = open_project(book());
  ASSERT_TRUE(stored.ok());
  // The answer and the stored file have to pass the same checks.
  for (const ProjectManifest* m : {&updated.value(), &stored.value()}) {
    EXPECT_EQ(m->title, " New Title ");
    EXPECT_EQ(m->subtitle, "Sub");
    EXPECT_EQ(m->author.name, "");
    EXPECT_EQ(m->author.bio, "Bio");
    EXPECT_EQ(m->language, "xx-not-a-language");
    EXPECT_EQ(m->isbn, "not an isbn");
    EXPECT_EQ(m->publisher, "Pub");
    EXPECT_EQ(m->trim_size, "3x3");
    // The theme was not passed, so the default from the book's creation stays.
    EXPECT_EQ(m->theme, "classic");
    EXPECT_EQ(m->spine.size(), 2u);
  }
  // A new title renames nothing.
  EXPECT_TRUE(std::filesystem::exists(book_dir() / "front-matter" / "title-page.json"));
}

TEST_F(Metadata, NoFieldRewritesOnlyModified) {
  age_manifest();
  auto before = open_project(book());
  ASSERT_TRUE(before.ok());
  UpdateProjectMetadataArgs args;
  args.project_path = book();
  auto updated = update_project_metadata(args);
  ASSERT_TRUE(updated.ok());
  // The whole answer equals the earlier manifest, its `modified` included; only the file on the
  // disk gets the new stamp.
  EXPECT_EQ(to_pretty_json(updated.value()), to_pretty_json(before.value()));
  EXPECT_NE(stored_modified(), before->modified);
}

TEST_F(Metadata, ManifestErrorsAreTheAnswer) {
  UpdateProjectMetadataArgs args;
  args.project_path = (home() / "nothing").string();
  args.title = "X";
  auto updated = update_project_metadata(args);
  ASSERT_FALSE(updated.ok());
  EXPECT_EQ(updated.error(), "Failed to read project manifest: No such file or directory");
}

}  // namespace
}  // namespace korvi::project
