#include "model/metadata_args.hpp"

#include "base/json_read.hpp"

namespace korvi {

using json::FieldRule;
using json::field;

namespace {

// Only `projectPath` is required; the array form needs all ten elements.
const json::RecordSpec<UpdateProjectMetadataArgs, 10> kUpdateProjectMetadataArgs{
    "UpdateProjectMetadataArgs",
    {{
        field<&UpdateProjectMetadataArgs::project_path>("projectPath", FieldRule::Required),
        field<&UpdateProjectMetadataArgs::title>("title", FieldRule::Optional),
        field<&UpdateProjectMetadataArgs::subtitle>("subtitle", FieldRule::Optional),
        field<&UpdateProjectMetadataArgs::author_name>("authorName", FieldRule::Optional),
        field<&UpdateProjectMetadataArgs::author_bio>("authorBio", FieldRule::Optional),
        field<&UpdateProjectMetadataArgs::language>("language", FieldRule::Optional),
        field<&UpdateProjectMetadataArgs::isbn>("isbn", FieldRule::Optional),
        field<&UpdateProjectMetadataArgs::publisher>("publisher", FieldRule::Optional),
        field<&UpdateProjectMetadataArgs::theme>("theme", FieldRule::Optional),
        field<&UpdateProjectMetadataArgs::trim_size>("trimSize", FieldRule::Optional),
    }}};

}  // namespace

Result<UpdateProjectMetadataArgs> update_project_metadata_args_from_value(const json::Value& value) {
  return json::record_from_value(value, kUpdateProjectMetadataArgs);
}

}  // namespace korvi
