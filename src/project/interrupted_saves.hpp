#pragma once
// What an interrupted save leaves in a project: the temporary files of writes
// that never reached their rename (the program was ended, the machine lost
// power). They are cleared when the author opens the project; a temporary
// that a save of this or another program is still writing is never taken.
#include <filesystem>

#include "base/result.hpp"

namespace korvi::project {

// Removes the stale temporaries in the project folder and in each folder the
// store writes into (sections, notes, assets). A folder that is missing is
// fine; the first temporary that cannot be removed is reported after the rest
// are gone.
Status clear_interrupted_saves(const std::filesystem::path& project);

}  // namespace korvi::project
