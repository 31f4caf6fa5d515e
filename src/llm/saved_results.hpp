#pragma once
// A project's saved AI results, `ai-results.json` in the project folder.
//
// Commands that store a result use store_ai_results: it holds the project's
// lock from reading the file to writing it, so two commands finishing at once
// both keep their entry, and it moves a file that cannot be read aside (with
// the time in its name) instead of silently replacing it.
#include <functional>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "model/ai_results.hpp"

namespace korvi::llm {

// An entry made now from the result text and the settings' model.
SavedResult saved_result_new(std::string content, std::string_view model);

// Never fails: a missing, unreadable or invalid file, and the empty path
// (no project), give the empty record. Takes no lock.
AiResults load_ai_results_file(std::string_view project_path);

// Writes the whole file atomically, under the same locks as a save cycle;
// keeps no unreadable file.
// Only into a project: the empty path and a folder without korvi.json get
// "Failed to write AI results: {}" and nothing is written.
Status save_ai_results_file(std::string_view project_path, const AiResults& results);

// The save cycle, for a project only (as above): under the project's lock,
// read the file afresh, let `change`
// set its entries, write it back. An existing file that cannot be read as the
// record is first renamed to "ai-results.json.unreadable-{UTC time}"; when
// that fails nothing is written ("Failed to write AI results: {}").
Status store_ai_results(std::string_view project_path,
                        const std::function<void(AiResults&)>& change);

}  // namespace korvi::llm
