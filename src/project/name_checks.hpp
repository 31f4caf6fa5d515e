#pragma once
// Names that callers and stored records give for files directly inside one of
// the store's folders (a section's file name, a note or snippet id). Such a
// name is joined to a folder path, so one holding a separator, a drive colon or
// a NUL byte (which would cut the path short) would reach a file elsewhere; it
// is refused before anything on disk is touched.
#include <string_view>

#include "base/result.hpp"

namespace korvi::project {

// Checks `name`, which the store turns into the file `name` + ".json".
// Refused: "/", "\", ":" or U+0000 anywhere in the name, and the names "",
// "." and "..". `what` words the error, as in "Invalid file name 'a/b': ...".
Status check_file_name(std::string_view name, std::string_view what);

// The same check for a section file, worded for a file name.
Status check_section_file_name(std::string_view file_name);

}  // namespace korvi::project
