#pragma once
// The export catalogues the page fills its choices from.
#include <vector>

#include "model/export_answers.hpp"

namespace korvi::exporter {

// The seven trim sizes, {id, label}, in the order the page offers them.
std::vector<OptionEntry> list_trim_sizes();

// EPUB, then PDF.
std::vector<ExportFormat> get_export_formats();

// The five themes, {id, name}; Book Club only under "book-club".
std::vector<OptionEntry> list_export_themes();

}  // namespace korvi::exporter
