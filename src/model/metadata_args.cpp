/*
 * Turns the JSON argument of a metadata update into a typed record and describes that record for
 * the catalogue. One constant table pairs the keys with struct members and reading rules, and both
 * functions work from it, so a new field needs an entry there as well as a member in the struct.
 */
#include "model/metadata_args.hpp"

#include "base/json_read.hpp"
#include "model/record_table.hpp"

namespace korvi {

using json::FieldRule;
using model::member;
using model::Use;

namespace {

// Only `projectPath` is required; the array form needs all ten elements.
const auto kUpdateProjectMetadataArgs = model::make_table<UpdateProjectMetadataArgs>(
    Use::Argument,
    member<&UpdateProjectMetadataArgs::project_path>("projectPath", FieldRule::Required),
    member<&UpdateProjectMetadataArgs::title>("title", FieldRule::Optional),
    member<&UpdateProjectMetadataArgs::subtitle>("subtitle", FieldRule::Optional),
    member<&UpdateProjectMetadataArgs::author_name>("authorName", FieldRule::Optional),
    member<&UpdateProjectMetadataArgs::author_bio>("authorBio", FieldRule::Optional),
    member<&UpdateProjectMetadataArgs::language>("language", FieldRule::Optional),
    member<&UpdateProjectMetadataArgs::isbn>("isbn", FieldRule::Optional),
    member<&UpdateProjectMetadataArgs::publisher>("publisher", FieldRule::Optional),
    member<&UpdateProjectMetadataArgs::theme>("theme", FieldRule::Optional),
    member<&UpdateProjectMetadataArgs::trim_size>("trimSize", FieldRule::Optional));

}  // namespace

Result<UpdateProjectMetadataArgs> update_project_metadata_args_from_value(
    const json::Value& value) {
  return model::record_from_value(value, kUpdateProjectMetadataArgs);
}

// The nine optional members come out as nullable and not required, projectPath as the reverse. The
// table is filled during static initialisation, so another file's static initialiser must not rely
// on this call.
std::vector<model::RecordDescription> model::metadata_args_records() {
  return {kUpdateProjectMetadataArgs.describe()};
}

}  // namespace korvi
