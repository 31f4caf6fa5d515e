#pragma once
// Showing a file in the desktop's file manager, with the file selected.
#include <string>

#include "base/result.hpp"

namespace korvi::commands {

// Fails with "File not found: {path}" (the path exactly as received) when
// nothing can be found at `path`. Otherwise asks the file manager over D-Bus
// to show the item and, when no file manager answers there, opens the folder
// that holds it with xdg-open. A folder is shown like a file. Changes nothing
// on disk.
Status show_in_folder(const std::string& path);

}  // namespace korvi::commands
