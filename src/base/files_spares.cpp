// The files that rewrites replaced, each kept under its hidden temporary name
// to take the next version of the same target.
#include <unistd.h>

#include <map>
#include <mutex>
#include <string>

#include "base/files_internal.hpp"

namespace korvi::files_detail {
namespace {

struct Spares {
  std::mutex mutex;
  std::map<std::string, std::filesystem::path> by_target;
};

Spares& spares() {
  static Spares kept;
  return kept;
}

}  // namespace

void keep_spare(const std::filesystem::path& target, std::filesystem::path spare) {
  auto& kept = spares();
  const std::lock_guard lock(kept.mutex);
  kept.by_target[target.string()] = std::move(spare);
}

std::optional<std::filesystem::path> take_spare(const std::filesystem::path& target) {
  auto& kept = spares();
  const std::lock_guard lock(kept.mutex);
  auto found = kept.by_target.find(target.string());
  if (found == kept.by_target.end()) return std::nullopt;
  auto spare = std::move(found->second);
  kept.by_target.erase(found);
  return spare;
}

void drop_spare(const std::filesystem::path& target) {
  if (auto spare = take_spare(target)) (void)::unlink(spare->c_str());
}

}  // namespace korvi::files_detail
