#pragma once
// The record files of a store folder (notes, snippets): the entries whose name
// has the extension "json", exactly. The extension is what follows the last
// "." of the name; ".json" alone has none, so it is not listed, nor are
// "a.JSON" or "a.json.bak" (nor the file module's own ".korvi-" temporaries).
#include <filesystem>
#include <string_view>
#include <vector>

#include "base/result.hpp"

namespace korvi {

bool has_json_extension(const std::filesystem::path& name);

// The paths in the order the folder listing yields them; entries the listing
// reports as errors are skipped. Fails only when the folder cannot be opened.
Result<std::vector<std::filesystem::path>> list_json_files(const std::filesystem::path& folder);

}  // namespace korvi
