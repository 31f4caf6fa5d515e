/*
 * Joins the built-in snippets with those stored as files in the user's folder. Reading, saving and
 * deleting first ask whether the id is a built-in, and check other given ids before making a path
 * of them. Listing reads the folder afresh at each call, so no state is kept between calls.
 */
#include "snippets/snippet_library.hpp"

#include <algorithm>

#include "base/files.hpp"
#include "base/json_files.hpp"
#include "base/stamps.hpp"
#include "project/data_folders.hpp"
#include "project/name_checks.hpp"
#include "project/record_stamps.hpp"
#include "snippets/builtin_snippets.hpp"

namespace korvi::snippets {
namespace {

namespace fs = std::filesystem;

Status check_snippet_id(std::string_view id) { return project::check_file_name(id, "snippet id"); }

// Adds ".json" to the text of the id, so an id with a dot keeps all its parts: "a.b" gives
// "a.b.json". Callers check a given id first.
fs::path snippet_path(const fs::path& folder, std::string_view id) {
  return folder / (std::string(id) + ".json");
}

// The flag passed in replaces whatever the snippet itself says.
SnippetSummary summary_of(const Snippet& snippet, bool built_in) {
  SnippetSummary summary = snippet_summary(snippet);
  summary.built_in = built_in;
  return summary;
}

}  // namespace

Result<fs::path> ensure_snippets_dir() {
  auto folder = project::snippets_dir_path();
  if (!path_exists(folder))
    TRY(create_folders(folder).context("Failed to create snippets directory"));
  return folder;
}

std::vector<SnippetSummary> builtin_snippet_summaries() {
  std::vector<SnippetSummary> summaries;
  for (const Snippet& snippet : builtin_snippets()) summaries.push_back(summary_of(snippet, true));
  return summaries;
}

Result<std::vector<SnippetSummary>> list_snippets() {
  const fs::path folder = TRY(ensure_snippets_dir());
  const auto files = TRY(list_json_files(folder).context("Failed to read snippets directory"));

  std::vector<SnippetSummary> own;
  for (const fs::path& file : files) {
    auto text = read_text_file_no_follow(file);
    // A file that can't be read or parsed is left out, so one damaged snippet does not hide the
    // others. Failing to make or read the folder does fail the call.
    if (!text.ok()) continue;
    auto snippet = snippet_from_json(text.value());
    if (!snippet.ok()) continue;
    // Whatever the file claims, a stored snippet is the user's own.
    own.push_back(summary_of(snippet.value(), false));
  }
  // Byte order puts capitals first: "Zebra" comes before "apple". Equal titles keep the order in
  // which the files were listed.
  std::stable_sort(own.begin(), own.end(), [](const SnippetSummary& a, const SnippetSummary& b) {
    return a.title < b.title;
  });

  std::vector<SnippetSummary> all = builtin_snippet_summaries();
  all.insert(all.end(), std::make_move_iterator(own.begin()), std::make_move_iterator(own.end()));
  return all;
}

Result<Snippet> get_snippet(std::string_view id) {
  // Comes before the file is looked for, so a stored file with a built-in's id can't replace it.
  if (auto builtin = find_builtin_snippet(id)) return std::move(*builtin);
  TRY(check_snippet_id(id));
  const std::string text =
      TRY(read_text_file_no_follow(snippet_path(project::snippets_dir_path(), id))
              .context("Failed to read snippet"));
  return snippet_from_json(text).context("Failed to parse snippet");
}

Result<Snippet> save_snippet(std::optional<std::string_view> id, std::string_view title,
                             SnippetCategory category, std::string_view description,
                             const json::Value& content, SpineEntryType target) {
  // Both refusals come before the folder is made, so a refused id leaves the disk as it was.
  if (id) {
    if (find_builtin_snippet(*id)) return fail("Built-in snippets cannot be modified.");
    TRY(check_snippet_id(*id));
  }
  const fs::path folder = TRY(ensure_snippets_dir());
  const std::string now = now_rfc3339();

  const std::string snippet_id = TRY(project::given_or_new_id(id));
  const fs::path path = snippet_path(folder, snippet_id);
  // Has to run before the write below, which replaces the file holding the old stamp.
  const std::string created = project::kept_created_stamp(path, now, snippet_from_json);

  Snippet snippet;
  snippet.id = snippet_id;
  snippet.title = std::string(title);
  snippet.category = category;
  snippet.description = std::string(description);
  snippet.content = content;
  snippet.target = target;
  snippet.created = created;
  snippet.modified = now;
  snippet.built_in = false;

  TRY(write_file_atomic(path, to_pretty_json(snippet)).context("Failed to write snippet"));
  return snippet;
}

Status delete_snippet(std::string_view id) {
  // Without this check, deleting a built-in would find no file and report success.
  if (find_builtin_snippet(id)) return fail("Built-in snippets cannot be deleted.");
  TRY(check_snippet_id(id));
  return remove_file_if_present(snippet_path(project::snippets_dir_path(), id))
      .context("Failed to delete snippet");
}

}  // namespace korvi::snippets
