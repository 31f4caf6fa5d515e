// ai-results.json: read afresh and rewritten whole by every save cycle.
#include "llm/saved_results.hpp"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>

#include "base/files.hpp"
#include "base/stamps.hpp"
#include "base/text_concat.hpp"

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

// "20261216T104503Z": a time that sorts and is a valid file name everywhere.
std::string compact_utc_now() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

// Keeps an unreadable file under a new name before it is replaced, so one bad
// entry never silently wipes the others.
Status move_unreadable_aside(const std::filesystem::path& file) {
  const std::string base = concat(file.string(), ".unreadable-", compact_utc_now());
  std::string target = base;
  for (int n = 2; path_exists(target); ++n) target = concat(base, "-", std::to_string(n));
  if (std::rename(file.c_str(), target.c_str()) != 0) {
    return fail(concat("Failed to write AI results: the unreadable ", file.string(),
                       " could not be kept aside: ", system_error_text(errno)));
  }
  return {};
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
  // The empty path is no project; it must not write into the current folder.
  if (project_path.empty()) return fail("Failed to write AI results: no project folder was given");
  const std::string text = ai_results_to_pretty_json(results);
  if (auto written = write_file_atomic(results_path(project_path), text); !written.ok()) {
    return fail(concat("Failed to write AI results: ", written.error()));
  }
  return {};
}

Status store_ai_results(std::string_view project_path,
                        const std::function<void(AiResults&)>& change) {
  if (project_path.empty()) return fail("Failed to write AI results: no project folder was given");
  std::lock_guard hold(project_lock(project_path));
  const auto file = results_path(project_path);
  AiResults results;
  if (path_exists(file)) {
    auto text = read_text_file(file);
    auto parsed = text.ok() ? ai_results_from_json(*text) : Result<AiResults>(text.take_error());
    if (parsed.ok()) {
      results = std::move(parsed).value();
    } else if (auto kept = move_unreadable_aside(file); !kept.ok()) {
      return kept;
    }
  }
  change(results);
  return save_ai_results_file(project_path, results);
}

}  // namespace korvi::llm
