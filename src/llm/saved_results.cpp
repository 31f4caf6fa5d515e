// ai-results.json: read afresh and rewritten whole by every save cycle.
#include "llm/saved_results.hpp"

#include <map>
#include <memory>
#include <mutex>

#include "base/files.hpp"
#include "base/stamps.hpp"
#include "base/text_concat.hpp"
#include "llm/keep_aside.hpp"
#include "project/project_folder.hpp"

namespace korvi::llm {

namespace {

constexpr std::string_view kFileName = "ai-results.json";

std::filesystem::path results_path(std::string_view project_path) {
  return std::filesystem::path(project_path) / kFileName;
}

// One lock per project folder, by the folder's absolute, normalised path, so
// "book" and "./book/" share a lock. The table only grows: a mutex per
// project the program has stored results for.
std::mutex& project_lock(std::string_view project_path) {
  static std::mutex table_guard;
  static std::map<std::string, std::unique_ptr<std::mutex>> table;
  std::error_code ec;
  std::filesystem::path key =
      std::filesystem::weakly_canonical(std::filesystem::absolute(project_path, ec), ec);
  if (ec) key = std::filesystem::path(project_path).lexically_normal();
  std::lock_guard guard(table_guard);
  auto& slot = table[key.string()];
  if (!slot) slot = std::make_unique<std::mutex>();
  return *slot;
}

// Keeps an unreadable file under a new name before it is replaced, so one bad
// entry never silently wipes the others.
Status move_unreadable_aside(const std::filesystem::path& file) {
  TRY(keep_aside(file, "unreadable")
          .context(concat("Failed to write AI results: the unreadable ", file.string(),
                          " could not be kept aside")));
  return {};
}

// Results are kept in projects only: a folder without korvi.json (any other
// folder of the user's, one reached through "..", a link out of the library)
// gets no file.
Status check_project(std::string_view project_path) {
  // The empty path is no project; it must not write into the current folder.
  if (project_path.empty()) return fail("Failed to write AI results: no project folder was given");
  return project::require_project(std::filesystem::path(project_path),
                                  "Failed to write AI results");
}

Status write_results(std::string_view project_path, const AiResults& results) {
  const std::string text = ai_results_to_pretty_json(results);
  return write_file_atomic(results_path(project_path), text).context("Failed to write AI results");
}

}  // namespace

SavedResult saved_result_new(std::string content, std::string_view model) {
  return SavedResult{std::move(content), now_rfc3339(), std::string(model)};
}

AiResults load_ai_results_file(std::string_view project_path) {
  if (project_path.empty()) return {};
  const auto file = results_path(project_path);
  if (!path_exists(file)) return {};
  auto text = read_text_file(file);
  if (!text.ok()) return {};
  auto results = ai_results_from_json(*text);
  if (!results.ok()) return {};
  return std::move(results).value();
}

Status save_ai_results_file(std::string_view project_path, const AiResults& results) {
  TRY(check_project(project_path));
  // Never between the read and the write of a save cycle, here or elsewhere.
  std::lock_guard hold(project_lock(project_path));
  const FolderLock others(project_path);
  return write_results(project_path, results);
}

Status store_ai_results(std::string_view project_path,
                        const std::function<void(AiResults&)>& change) {
  TRY(check_project(project_path));
  // The threads of this program, then other programs storing results in the
  // same project (korvi-invoke, a second session).
  std::lock_guard hold(project_lock(project_path));
  const FolderLock others(project_path);
  const auto file = results_path(project_path);
  AiResults results;
  if (path_exists(file)) {
    auto text = read_text_file(file);
    auto parsed = text.ok() ? ai_results_from_json(*text) : Result<AiResults>(text.take_error());
    if (parsed.ok()) {
      results = std::move(parsed).value();
    } else {
      TRY(move_unreadable_aside(file));
    }
  }
  change(results);
  return write_results(project_path, results);
}

}  // namespace korvi::llm
