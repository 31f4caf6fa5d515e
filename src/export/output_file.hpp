#pragma once
// Writing an export into place through the file module's staged write: a
// failed export leaves the earlier file whole, and a link planted at the
// target is replaced rather than written through.
#include <filesystem>
#include <string_view>

#include "base/result.hpp"

namespace korvi::exporter {

// The prefixes of the export's two ways to fail, each followed by ": " and
// the system's text.
struct OutputMessages {
  std::string_view creating;  // the file could not be made
  std::string_view writing;   // writing it or putting it in place failed
};

Status write_output_file(const std::filesystem::path& target, std::string_view bytes,
                         const OutputMessages& messages);

}  // namespace korvi::exporter
