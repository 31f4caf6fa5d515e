// A power cut at any moment of an author's work loses nothing that was saved.
// A run of saves (a section, a note, the book's metadata) is recorded call by
// call; after every call, the disk a power cut there would leave is rebuilt
// from only what the calls made durable, and every file the run writes must
// be one whole version it saved, never older than the last save that had
// answered by then; a file deleted must not come back once the delete has
// answered.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/json_text.hpp"
#include "notes/notes_store.hpp"
#include "project/metadata.hpp"
#include "project/project_creation.hpp"
#include "project/sections.hpp"
#include "support/files.hpp"
#include "support/power_cut.hpp"
#include "support/temp_home.hpp"

namespace korvi {
namespace {

namespace fs = std::filesystem;
using testing::PowerCutRecorder;
using testing::read_file;

class PowerCut : public testing::TempHome {};

// The versions a file went through, and from which call on each one must
// stand at the least.
struct History {
  std::vector<std::optional<std::string>> versions;  // none: no file
  std::vector<std::size_t> answered_at;              // per version; the first stood from the start
};

TEST_F(PowerCut, EveryFileIsAWholeSavedVersionNeverOlderThanTheLastSaveThatAnswered) {
  auto made = project::create_project("Book", "Ann", (home() / "book").string());
  ASSERT_TRUE(made.ok()) << made.error();
  const std::string book = made.value();
  SaveNoteArgs note;
  note.project_path = book;
  note.id = "n1";
  note.title = "Ann";
  note.content = json::Value("a first note");
  ASSERT_TRUE(notes::save_note(note).ok());

  const fs::path chapter = fs::path(book) / "chapters" / "01-chapter-one.json";
  const fs::path note_file = fs::path(book) / "notes" / "n1.json";
  const fs::path manifest = fs::path(book) / "korvi.json";
  const fs::path second_note = fs::path(book) / "notes" / "n2.json";
  std::map<fs::path, History> files;
  for (const auto& file : {chapter, note_file, manifest}) files[file] = {{read_file(file)}, {0}};
  files[second_note] = {{std::nullopt}, {0}};

  PowerCutRecorder recorder(book);
  const auto answered = [&](const fs::path& file) {
    files[file].versions.push_back(fs::exists(file) ? std::optional(read_file(file))
                                                    : std::nullopt);
    files[file].answered_at.push_back(recorder.calls());
  };
  for (int round = 1; round <= 3; ++round) {
    const std::string n = std::to_string(round);
    ASSERT_TRUE(project::save_chapter(book, "chapter", "01-chapter-one",
                                      json::Value("the chapter, version " + n))
                    .ok());
    answered(chapter);
    answered(manifest);
    note.content = json::Value("the note, version " + n);
    ASSERT_TRUE(notes::save_note(note).ok());
    answered(note_file);
    UpdateProjectMetadataArgs metadata;
    metadata.project_path = book;
    metadata.title = "Book, version " + n;
    ASSERT_TRUE(project::update_project_metadata(metadata).ok());
    answered(manifest);
    // A second note, saved and then deleted.
    SaveNoteArgs other = note;
    other.id = "n2";
    if (round == 1) {
      ASSERT_TRUE(notes::save_note(other).ok());
    } else if (round == 3) {
      ASSERT_TRUE(notes::delete_note(book, "n2").ok());
    }
    if (round != 2) answered(second_note);
  }

  for (std::size_t cut = 0; cut <= recorder.calls(); ++cut) {
    for (const auto& [file, history] : files) {
      const auto left = recorder.after_cut(cut, file);
      std::size_t oldest_allowed = 0;
      for (std::size_t v = 0; v < history.versions.size(); ++v)
        if (history.answered_at[v] <= cut) oldest_allowed = v;
      bool whole_and_new_enough = false;
      for (std::size_t v = oldest_allowed; v < history.versions.size(); ++v)
        whole_and_new_enough = whole_and_new_enough || left == history.versions[v];
      const auto& due = history.versions[oldest_allowed];
      ASSERT_TRUE(whole_and_new_enough)
          << "a power cut after call " << cut << " leaves " << file.filename() << " "
          << (left ? "holding \"" + left->substr(0, 80) + "\"" : std::string("missing"))
          << ", older than version " << oldest_allowed << " ("
          << (due ? "\"" + due->substr(0, 80) + "\"" : std::string("no file"))
          << "); the calls before:\n"
          << recorder.describe(cut >= 12 ? cut - 12 : 0, cut);
    }
  }
}

}  // namespace
}  // namespace korvi
