#pragma once
// The identity a store record (a note, a snippet) keeps across saves: the id
// the caller names, else a new one; and the creation stamp of the copy already
// on disk, so that saving again changes only the modification stamp.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/files.hpp"
#include "base/result.hpp"
#include "base/stamps.hpp"

namespace korvi::project {

// The given id, or a new random one when none is given.
inline Result<std::string> given_or_new_id(std::optional<std::string_view> given) {
  if (given) return std::string(*given);
  return new_uuid_v4();
}

// The `created` stamp of the record stored at `path`, read with `parse`
// (text -> Result<Record>); `now` when there is no readable record there.
template <class Parse>
std::string kept_created_stamp(const std::filesystem::path& path, const std::string& now,
                               Parse&& parse) {
  if (auto text = read_text_file_no_follow(path); text.ok()) {
    if (auto stored = parse(text.value()); stored.ok()) return stored->created;
  }
  return now;
}

}  // namespace korvi::project
