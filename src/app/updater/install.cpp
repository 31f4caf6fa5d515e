/*
 * Replaces the program's executable with a downloaded one held in memory. The write comes last,
 * after the permission, signature and program checks, so a failure in any of them leaves the
 * installed file untouched.
 */
#include "app/updater/install.hpp"

#include <unistd.h>

#include "app/updater/executable_check.hpp"
#include "app/updater/minisign.hpp"
#include "base/files.hpp"

namespace korvi::app::updater {

bool user_may_replace(const std::filesystem::path& executable) {
  // A bare file name has an empty parent path, for which access fails, so the answer is then
  // false; callers should pass a path with its folder.
  std::filesystem::path folder = executable.parent_path();
  return access(folder.c_str(), W_OK) == 0 && access(executable.c_str(), W_OK) == 0;
}

Status install_verified(const std::filesystem::path& executable, std::string_view download,
                        std::string_view signature_base64, std::string_view public_key_base64) {
  if (!user_may_replace(executable)) return fail(std::string(kManagedBySystem));
  if (public_key_base64.empty()) return fail("This build has no update signing key");
  auto key = decode_base64_text(public_key_base64);
  if (!key.ok()) return fail("The update signing key is not valid Base64");
  auto signature = decode_base64_text(signature_base64);
  if (!signature.ok()) return fail("The update's signature is not valid Base64");
  auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(download.data()), download.size());
  // Returns the verifier's own error on failure. The bytes verified here are the same ones written
  // below, with no reading back in between.
  TRY(verify_minisign(key.value(), signature.value(), bytes));
  // Signed bytes that are no program would leave nothing to restart into.
  if (Status s = check_executable_for_this_machine(download); !s.ok()) {
    // The check's error continues the sentence, as in "the download is empty; nothing was
    // installed".
    return fail("Update failed: the download " + s.error() + "; nothing was installed");
  }
  return write_file_atomic(executable, download).context("Failed to install the update");
}

}  // namespace korvi::app::updater
