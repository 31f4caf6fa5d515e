#pragma once
// A new project in the temporary home, and a compact view of its spine.
#include <string>
#include <vector>

#include "project/manifest_access.hpp"
#include "project/project_creation.hpp"
#include "support/temp_home.hpp"

namespace korvi::testing {

class BookTest : public TempHome {
 protected:
  void SetUp() override {
    TempHome::SetUp();
    auto made = project::create_project("Book", "Ann", (home() / "book").string());
    ASSERT_TRUE(made.ok()) << made.error();
    book_ = made.value();
  }

  const std::string& book() const { return book_; }
  std::filesystem::path book_dir() const { return std::filesystem::path(book_); }

  // "type file title" per entry, in spine order.
  std::vector<std::string> spine() const {
    auto manifest = project::open_project(book_);
    EXPECT_TRUE(manifest.ok()) << (manifest.ok() ? "" : manifest.error());
    std::vector<std::string> entries;
    if (!manifest.ok()) return entries;
    for (const auto& e : manifest->spine) {
      entries.push_back(std::string(to_string(e.type)) + " " + e.file + " " + e.title);
    }
    return entries;
  }

  std::string stored_modified() const {
    auto manifest = project::open_project(book_);
    return manifest.ok() ? manifest->modified : std::string();
  }

  // Gives the stored manifest an old `modified`, to see whether an operation
  // re-stamps it.
  void age_manifest() const {
    std::lock_guard guard(project::manifest_lock());
    auto manifest = project::read_manifest(book_dir());
    ASSERT_TRUE(manifest.ok());
    manifest->modified = "2000-01-01T00:00:00+00:00";
    write_file(book_dir() / "korvi.json", to_pretty_json(manifest.value()));
  }

  // Replaces the spine (through the file itself, not the operation under test).
  void set_spine(const std::vector<SpineEntry>& entries) const {
    auto manifest = project::read_manifest(book_dir());
    ASSERT_TRUE(manifest.ok());
    manifest->spine = entries;
    write_file(book_dir() / "korvi.json", to_pretty_json(manifest.value()));
  }

 private:
  std::string book_;
};

}  // namespace korvi::testing
