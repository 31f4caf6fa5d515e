#pragma once
// A whole file written the way a section is saved: staged so that it swaps
// with the file it replaces and keeps that one for the next write.
#include <filesystem>
#include <string_view>

#include "base/files.hpp"

namespace korvi::testing {

inline Status rewrite_file(const std::filesystem::path& target, std::string_view bytes) {
  auto staged = TRY(StagedFile::create(target, rewrite_staging));
  TRY(staged.write(bytes));
  return staged.commit();
}

}  // namespace korvi::testing
