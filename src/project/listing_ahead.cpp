#include "project/listing_ahead.hpp"

#include <chrono>
#include <future>
#include <mutex>
#include <system_error>

#include "project/data_folders.hpp"
#include "project/library.hpp"

namespace korvi::project {
namespace {

// Past this, a listing read ahead is not handed out: it is too old to stand
// for the library as it is now.
constexpr std::chrono::seconds kFreshFor{10};

struct Ahead {
  std::mutex mutex;
  std::future<Result<std::vector<ProjectListEntry>>> listing;
  std::chrono::steady_clock::time_point started;
};

Ahead& ahead() {
  // Never destroyed: a listing still being read at exit is not waited for.
  static Ahead* const one = new Ahead;
  return *one;
}

}  // namespace

void read_listing_ahead() {
  auto& a = ahead();
  const std::lock_guard lock(a.mutex);
  try {
    // The folder is found here: the thread reads no environment, which the
    // window's set-up may change meanwhile.
    a.listing = std::async(std::launch::async,
                           [library = library_dir_path()] { return list_projects_in(library); });
    a.started = std::chrono::steady_clock::now();
  } catch (const std::system_error&) {
    // No thread: the first listing is read when it is asked for.
  }
}

Result<std::vector<ProjectListEntry>> list_projects_read_ahead_once() {
  std::future<Result<std::vector<ProjectListEntry>>> listing;
  bool fresh = false;
  {
    auto& a = ahead();
    const std::lock_guard lock(a.mutex);
    listing = std::move(a.listing);
    fresh = std::chrono::steady_clock::now() - a.started < kFreshFor;
  }
  if (listing.valid()) {
    auto result = listing.get();
    if (fresh) return result;
  }
  return list_projects();
}

}  // namespace korvi::project
