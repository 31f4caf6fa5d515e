#pragma once
// Reading and writing the section documents (one rich-text document per spine
// entry) and editing the spine in the manifest.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "base/json_value.hpp"
#include "base/result.hpp"
#include "model/manifest.hpp"

namespace korvi::project {

// The stored document of a section, any JSON value as it was saved.
// "Unknown entry type: {}", "Failed to read chapter: {}", "Failed to parse chapter: {}".
Result<json::Value> load_chapter(std::string_view project_path, std::string_view entry_type,
                                 std::string_view file_name);

// Writes the document to the section file (the folder must exist), then
// re-stamps the manifest's `modified` under the manifest lock. A folder
// without korvi.json gets no section file.
Status save_chapter(std::string_view project_path, std::string_view entry_type,
                    std::string_view file_name, const json::Value& content);

// Adds a chapter named "NN-slug" (NN: chapters so far plus one, at least two
// digits) behind the entry at `after_index`, or at the end.
Result<SpineEntry> create_chapter(std::string_view project_path, std::string_view title,
                                  std::optional<std::uint64_t> after_index);

// Adds a front- or back-matter page named after the slug of its title, behind
// the last page of its kind (with none: front matter first, back matter last).
Result<SpineEntry> create_matter_page(std::string_view project_path, std::string_view title,
                                      std::string_view entry_type);

// Removes the spine entries of that kind with that file name and deletes the
// section file in the folder of `type`. The type is an enumeration, read as
// such by the command: a misspelt one must delete nothing, not a chapter. A
// file that cannot be examined or removed is an error. An entry whose file
// name is no plain name (a hand-edited manifest) can be removed too; no file
// is touched for it.
Status delete_chapter(std::string_view project_path, std::string_view file_name,
                      SpineEntryType type);

// Sets the title of the first spine entry with that file name.
Status rename_spine_entry(std::string_view project_path, std::string_view file_name,
                          std::string_view new_title);

// Replaces the spine with `spine` as given. A file name that is no plain name
// is refused unless the stored spine already holds that entry.
Status reorder_spine(std::string_view project_path, const std::vector<SpineEntry>& spine);

}  // namespace korvi::project
