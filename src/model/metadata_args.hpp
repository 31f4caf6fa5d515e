#pragma once
// The record argument of update_project_metadata: the project and the fields
// of the book to replace; none leaves a field as it is, the empty string
// replaces it.
#include <optional>
#include <string>

#include "base/json_value.hpp"
#include "base/result.hpp"
#include "model/type_names.hpp"

namespace korvi {

struct UpdateProjectMetadataArgs {
  std::string project_path;  // `projectPath`
  std::optional<std::string> title;
  std::optional<std::string> subtitle;
  std::optional<std::string> author_name;  // `authorName`
  std::optional<std::string> author_bio;   // `authorBio`
  std::optional<std::string> language;
  std::optional<std::string> isbn;
  std::optional<std::string> publisher;
  std::optional<std::string> theme;
  std::optional<std::string> trim_size;  // `trimSize`
};

Result<UpdateProjectMetadataArgs> update_project_metadata_args_from_value(const json::Value& value);

// The names the page knows these records by.
template <>
inline constexpr std::string_view model::record_name<UpdateProjectMetadataArgs> =
    "UpdateProjectMetadataArgs";

}  // namespace korvi
