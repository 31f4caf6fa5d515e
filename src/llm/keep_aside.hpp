#pragma once
// Keeping a file that the AI assistant cannot use under a new name in its own
// folder before a new one takes its place, so that nothing the user may still
// need (results the reader rejects, a damaged sealing key) is lost for good.
#include <filesystem>
#include <string_view>

#include "base/result.hpp"

namespace korvi::llm {

// Renames `file` to "{file}.{label}-{UTC time}" (with "-2", "-3" … when that
// name is taken) and answers the new path, or the system's text.
Result<std::filesystem::path> keep_aside(const std::filesystem::path& file, std::string_view label);

}  // namespace korvi::llm
