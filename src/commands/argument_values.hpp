#pragma once
// Readers of the plain argument values (strings, unsigned whole numbers,
// lists of strings) from a generic JSON value, with the JSON reader's wording
// of a fault ("invalid type: {found}, expected {wanted}").
#include <cstdint>
#include <string>
#include <vector>

#include "model/json_value.hpp"
#include "model/result.hpp"

namespace korvi::commands {

Result<std::string> string_from_value(const json::Value& value);
Result<std::uint64_t> unsigned_from_value(const json::Value& value);
Result<std::vector<std::string>> string_list_from_value(const json::Value& value);

}  // namespace korvi::commands
