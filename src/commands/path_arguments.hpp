#pragma once
// Arguments whose text becomes part of a path on disk: a project folder, a
// picked file, an export's output, or a name that the store joins to one of
// its folders. The system calls end a path at its first U+0000, so such a
// value would name a different file from the one the caller sees (a cover
// "/etc/shadow\u0000.png" passes the image-type check and copies the password
// file). They are refused while the arguments are read, before any operation
// runs, whatever the command.
#include <optional>
#include <string>
#include <string_view>

#include "base/json_value.hpp"

namespace korvi::commands {

// The detail of the fault when the value under `key` is a path-valued one that
// holds U+0000 (in a string, in a list of names, or in the path-valued fields
// of a record argument); none otherwise.
std::optional<std::string> path_argument_fault(std::string_view key, const json::Value& value);

}  // namespace korvi::commands
