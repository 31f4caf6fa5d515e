// The API key sealed with crypto_secretbox under a per-user key. Sealing
// needs no passphrase, so it protects the key against whoever gets a copy of
// `llm.json` (a backup, a synced folder, a bug report) without the user key.
#include "llm/key_seal.hpp"

#include <sodium.h>

#include <cstdlib>
#include <mutex>

#include "base/files.hpp"
#include "base/text_concat.hpp"
#include "llm/keep_aside.hpp"
#include "llm/user_key_keyring.hpp"

namespace korvi::llm {

namespace {

constexpr std::size_t kUserKeyBytes = crypto_secretbox_KEYBYTES;
static_assert(kUserKeyBytes == 32);

void init_sodium() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (sodium_init() < 0) std::abort();  // no usable random source: nothing can be sealed safely
  });
}

std::string to_base64(std::string_view bytes) {
  std::string out(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                    bytes.size(), sodium_base64_VARIANT_ORIGINAL);
  out.resize(out.size() - 1);  // the terminating NUL
  return out;
}

std::optional<std::string> from_base64(std::string_view text) {
  std::string out(text.size() / 4 * 3 + 3, '\0');
  std::size_t length = 0;
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(),
                        text.size(), nullptr, &length, nullptr,
                        sodium_base64_VARIANT_ORIGINAL) != 0) {
    return std::nullopt;
  }
  out.resize(length);
  return out;
}

std::optional<std::string> decode_user_key(std::string_view stored) {
  auto bytes = from_base64(stored);
  if (!bytes || bytes->size() != kUserKeyBytes) return std::nullopt;
  return bytes;
}

Error key_file_damaged(const std::filesystem::path& file) {
  return fail(concat("the key file ", file.string(), " is damaged"));
}

Result<std::string> read_key_file(const std::filesystem::path& file) {
  auto key = decode_user_key(TRY(read_file_bytes(file)));
  if (!key) return key_file_damaged(file);
  return *key;
}

// Puts a complete private key file in place only if none exists, which fails
// when another process or thread got there first. Either way every caller
// ends up with the one key that stands in the file.
Result<std::string> create_key_file(const std::filesystem::path& file) {
  std::string key(kUserKeyBytes, '\0');
  randombytes_buf(key.data(), key.size());
  if (!TRY(write_file_if_absent(file, to_base64(key), 0600))) return read_key_file(file);
  return key;
}

}  // namespace

Result<std::string> user_seal_key(const std::filesystem::path& settings_dir, bool create) {
  init_sodium();
  // A key file, once made, stays the key: a keyring that answers on one day
  // and not on the next must not change which key unseals the settings.
  const auto file = settings_dir / "llm.key";
  if (path_exists(file)) {
    // A file that cannot be read now (a permission) is left alone.
    if (auto key = decode_user_key(TRY(read_file_bytes(file)))) return *key;
    if (!create) return key_file_damaged(file);
    // A damaged key unseals nothing and would stop every later save. It is
    // kept under another name, in case the user can mend it or has a copy,
    // and a new key takes its place.
    TRY(keep_aside(file, "damaged")
            .context(concat("the damaged key file ", file.string(), " could not be moved aside")));
  }
  if (keyring_allowed()) {
    if (auto stored = keyring_user_key()) {
      if (auto key = decode_user_key(*stored)) return *key;
    }
  }
  if (!create) return fail("no sealing key has been made yet");
  if (keyring_allowed()) {
    std::string key(kUserKeyBytes, '\0');
    randombytes_buf(key.data(), key.size());
    if (keyring_store_user_key(to_base64(key))) return key;
  }
  return create_key_file(file);
}

bool has_sealed_form(std::string_view stored) {
  const auto sealed = from_base64(stored);
  return sealed && sealed->size() > crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
}

Result<std::string> seal_api_key(std::string_view api_key, std::string_view user_key) {
  init_sodium();
  if (api_key.empty()) return std::string();
  if (user_key.size() != kUserKeyBytes) return fail("the sealing key has the wrong size");
  std::string sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + api_key.size(),
                     '\0');
  auto* out = reinterpret_cast<unsigned char*>(sealed.data());
  randombytes_buf(out, crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(out + crypto_secretbox_NONCEBYTES,
                        reinterpret_cast<const unsigned char*>(api_key.data()), api_key.size(), out,
                        reinterpret_cast<const unsigned char*>(user_key.data()));
  std::string text = to_base64(sealed);
  sodium_memzero(sealed.data(), sealed.size());
  return text;
}

std::optional<std::string> unseal_api_key(std::string_view stored, std::string_view user_key) {
  init_sodium();
  if (user_key.size() != kUserKeyBytes) return std::nullopt;
  auto sealed = from_base64(stored);
  if (!sealed || sealed->size() < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)
    return std::nullopt;
  const auto* in = reinterpret_cast<const unsigned char*>(sealed->data());
  std::string plain(sealed->size() - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES, '\0');
  if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()),
                                 in + crypto_secretbox_NONCEBYTES,
                                 sealed->size() - crypto_secretbox_NONCEBYTES, in,
                                 reinterpret_cast<const unsigned char*>(user_key.data())) != 0) {
    return std::nullopt;
  }
  if (!is_valid_utf8(plain)) return std::nullopt;
  return plain;
}

}  // namespace korvi::llm
