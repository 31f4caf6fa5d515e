#pragma once
// Writing an export into place: the bytes go to a temporary file in the
// target's folder, are flushed to disk and then renamed over the target, so
// a failed export leaves the earlier file whole, and a link planted at the
// target is replaced rather than written through.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"

namespace korvi::exporter {

struct OutputFailure {
  bool creating = false;  // the temporary file could not be created
  std::string message;
};

// Empty on success.
std::optional<OutputFailure> write_output_file(const std::filesystem::path& target, std::string_view bytes);

}  // namespace korvi::exporter
