#pragma once
// Lower-casing for the ASCII-only names of protocols and files (schemes,
// host names, file endings, language tags): the same in every locale.
#include <string>
#include <string_view>

namespace korvi {

// ASCII letters lower-cased; every other byte unchanged.
std::string ascii_lower(std::string_view text);

}  // namespace korvi
