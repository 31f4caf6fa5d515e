#pragma once
// Reading whole files. Errors are the system's own text (for example "No such
// file or directory"), ready to be wrapped by the caller's message.
#include <filesystem>
#include <string>
#include <string_view>

#include "model/result.hpp"

namespace korvi::project {

// The file's bytes as they are.
Result<std::string> read_file_bytes(const std::filesystem::path& path);

// The file's text; bytes that are not valid UTF-8 are an error.
Result<std::string> read_text_file(const std::filesystem::path& path);

// Whether the file system reports an entry at the path (following symbolic
// links); a path that cannot be examined counts as absent.
bool path_exists(const std::filesystem::path& path);

// Creates the folder and every missing parent; an existing folder is fine.
Status create_folders(const std::filesystem::path& path);

// Deletes one file (or symbolic link). Never removes a folder, whatever it holds.
Status remove_file(const std::filesystem::path& path);

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool is_valid_utf8(std::string_view text);

// The text with every byte sequence that is not valid UTF-8 replaced by U+FFFD
// (each maximal invalid part by one), as a path is shown to the page.
std::string to_valid_utf8(std::string_view text);

// The system's message for an errno value.
std::string system_error_text(int error_number);

}  // namespace korvi::project
