#pragma once
// The library's listing read ahead at start-up, on a thread of its own while
// the window opens and its page loads, so that the page's first listing,
// which its first screen waits for, finds it read already.
#include <vector>

#include "base/result.hpp"
#include "model/store_answers.hpp"

namespace korvi::project {

// Starts reading the listing; nothing when no thread can be had.
void read_listing_ahead();

// The listing: the one read ahead, for the first call that comes soon after
// start-up (waiting for it if it is still being read); read now for any other.
Result<std::vector<ProjectListEntry>> list_projects_read_ahead_once();

}  // namespace korvi::project
