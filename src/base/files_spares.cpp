// The files that rewrites replaced, kept under their hidden temporary names to
// take later versions of the same target.
#include <unistd.h>

#include <deque>
#include <map>
#include <mutex>
#include <string>

#include "base/files_internal.hpp"

namespace korvi::files_detail {
namespace {

struct KeptFile {
  std::filesystem::path path;
  // The swap that kept it is known to last (the folder was flushed since).
  bool lasting = false;
};

struct Kept {
  // Oldest first; never more than two.
  std::deque<KeptFile> files;
  bool rewriting = false;
};

struct Spares {
  std::mutex mutex;
  std::map<std::string, Kept> by_target;
};

Spares& spares() {
  // Never destroyed: a save may still run on another thread at exit.
  static Spares* const kept = new Spares;
  return *kept;
}

}  // namespace

std::optional<SpareTurn> begin_rewrite(const std::filesystem::path& target) {
  auto& all = spares();
  const std::lock_guard lock(all.mutex);
  Kept& kept = all.by_target[target.string()];
  if (kept.rewriting) return std::nullopt;
  kept.rewriting = true;
  SpareTurn turn;
  if (kept.files.size() == 2) {
    turn.oldest = std::move(kept.files.front().path);
    turn.lasting = kept.files.front().lasting;
    kept.files.pop_front();
  }
  return turn;
}

void end_rewrite(const std::filesystem::path& target,
                 std::optional<std::filesystem::path> replaced) {
  auto& all = spares();
  const std::lock_guard lock(all.mutex);
  Kept& kept = all.by_target[target.string()];
  kept.rewriting = false;
  // Never a third: begin_rewrite took the oldest of two.
  if (replaced) kept.files.push_back(KeptFile{std::move(*replaced), false});
}

void kept_swaps_last(const std::filesystem::path& target) {
  auto& all = spares();
  const std::lock_guard lock(all.mutex);
  for (auto& file : all.by_target[target.string()].files) file.lasting = true;
}

void drop_kept_files(const std::filesystem::path& target) {
  auto& all = spares();
  const std::lock_guard lock(all.mutex);
  auto found = all.by_target.find(target.string());
  if (found == all.by_target.end()) return;
  for (const auto& file : found->second.files) (void)::unlink(file.path.c_str());
  found->second.files.clear();
  if (!found->second.rewriting) all.by_target.erase(found);
}

}  // namespace korvi::files_detail
