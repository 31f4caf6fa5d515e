// insert_snippet_into_project: a snippet becomes a new section of a book.
#include <algorithm>
#include <mutex>

#include "base/files.hpp"
#include "base/json_text.hpp"
#include "project/first_free_name.hpp"
#include "project/manifest_access.hpp"
#include "project/project_folder.hpp"
#include "project/section_folders.hpp"
#include "snippets/snippet_library.hpp"

namespace korvi::snippets {
namespace {

namespace fs = std::filesystem;

void insert_entry(std::vector<SpineEntry>& spine, SpineEntry entry,
                  std::optional<std::uint64_t> insert_at) {
  // With entries A, B, C, an insert_at of 0 gives A, new, B, C, and 2 puts the new entry at the
  // end. A value of 3 or more is no error: it falls through to placement by kind. Checking the
  // size first also keeps the + 1 within the spine.
  if (insert_at && *insert_at < spine.size()) {
    spine.insert(spine.begin() + static_cast<std::ptrdiff_t>(*insert_at + 1), std::move(entry));
    return;
  }
  const auto last_of_kind = std::find_if(spine.rbegin(), spine.rend(),
                                         [&](const SpineEntry& e) { return e.type == entry.type; });
  if (last_of_kind != spine.rend()) {
    // base() of a reverse iterator points one past the element found, which is the place right
    // behind it. With front, front, back, a new front matter entry lands at index 2.
    spine.insert(last_of_kind.base(), std::move(entry));
  } else if (entry.type == SpineEntryType::FrontMatter) {
    // Front matter belongs before everything else, not after the back matter.
    spine.insert(spine.begin(), std::move(entry));
  } else {
    spine.push_back(std::move(entry));
  }
}

}  // namespace

// The content is written before the spine names it, so a failure in between leaves no entry that
// points at a missing file.
Result<SpineEntry> insert_snippet_into_project(std::string_view snippet_id,
                                               std::string_view project_path,
                                               std::optional<std::uint64_t> insert_at) {
  const Snippet snippet = TRY(get_snippet(snippet_id));

  const fs::path project(project_path);
  const fs::path manifest_file = project::manifest_path(project);
  // A folder that is no project gets no section folder or file: look for the
  // manifest before making anything.
  TRY(project::require_project(project, "Failed to read manifest"));

  const fs::path folder = project / project::section_folder_of(snippet.target);
  TRY(create_folders(folder).context("Failed to create directory"));
  const std::string name = project::first_free_name_for_title(folder, snippet.title);
  TRY(write_file_atomic(folder / (name + ".json"), json::json_to_pretty_string(snippet.content))
          .context("Failed to write content"));

  // Taken before the manifest is read, so that the entry is added to the current spine and not to
  // an older copy.
  const project::ManifestUpdate update(project);
  const std::string text = TRY(read_text_file(manifest_file).context("Failed to read manifest"));
  ProjectManifest manifest = TRY(manifest_from_json(text).context("Failed to parse manifest"));

  SpineEntry entry{snippet.target, name, snippet.title};
  // Passes a copy, because the entry is also the return value.
  insert_entry(manifest.spine, entry, insert_at);
  TRY(project::write_manifest(project, manifest));
  return entry;
}

}  // namespace korvi::snippets
