/*
 * Decodes minisign's key and signature files and verifies a download against them with libsodium.
 * decode_base64_text unwraps a whole file from its outer Base64; verify_minisign then splits the
 * text into lines and decodes the inner Base64 of the key and signature lines. Formats and key ids
 * are compared first, then the signature over the data, and finally the one over the trusted
 * comment. The first check that fails ends the work with its own message.
 */
#include "app/updater/minisign.hpp"

#include <sodium.h>

#include <array>
#include <vector>

namespace korvi::app::updater {

namespace {

constexpr std::size_t kKeyIdSize = 8;
constexpr std::string_view kUntrusted = "untrusted comment: ";
constexpr std::string_view kTrusted = "trusted comment: ";

Result<std::vector<std::uint8_t>> decode_bytes(std::string_view text) {
  // Room for every full group of four characters plus a partial one: a key line of 56 characters
  // gets 45 bytes, of which 42 are used.
  std::vector<std::uint8_t> out(text.size() / 4 * 3 + 3);
  std::size_t len = 0;
  // With no end pointer given, libsodium rejects text that has anything left over after the
  // Base64. This variant also requires the padding.
  if (sodium_base642bin(out.data(), out.size(), text.data(), text.size(), nullptr, &len, nullptr,
                        sodium_base64_VARIANT_ORIGINAL) != 0) {
    return fail("not valid Base64");
  }
  out.resize(len);
  return out;
}

// The file's lines without their line ends ("\r\n" is accepted too).
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  // A final line feed adds no empty line: "a\nb\n" gives two lines, as "a\nb" does. The views
  // point into `text`, which must outlive them.
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

}  // namespace

Result<std::string> decode_base64_text(std::string_view text) {
  if (sodium_init() < 0) return fail("libsodium could not start");
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
    text.remove_suffix(1);
  }
  // Trailing padding is removed so that one decoder variant takes both forms: "YWI=" and "YWI"
  // both become "ab".
  std::string trimmed(text);
  while (!trimmed.empty() && trimmed.back() == '=') trimmed.pop_back();
  std::vector<std::uint8_t> out(trimmed.size() / 4 * 3 + 3);
  std::size_t len = 0;
  if (sodium_base642bin(out.data(), out.size(), trimmed.data(), trimmed.size(), nullptr, &len,
                        nullptr, sodium_base64_VARIANT_ORIGINAL_NO_PADDING) != 0) {
    return fail("not valid Base64");
  }
  return std::string(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(len));
}

Status verify_minisign(std::string_view public_key_file, std::string_view signature_file,
                       std::span<const std::uint8_t> data) {
  if (sodium_init() < 0) return fail("libsodium could not start");

  auto key_lines = lines_of(public_key_file);
  if (key_lines.size() < 2 || !key_lines[0].starts_with(kUntrusted)) {
    return fail("The update key is not a minisign public key");
  }
  auto key = decode_bytes(key_lines[1]);
  // The layout is 2 bytes of algorithm, 8 of key id and 32 of public key, 42 in all. The size is
  // tested first, so that the indexing and the pointers below stay within the bytes.
  if (!key.ok() || key.value().size() != 2 + kKeyIdSize + crypto_sign_PUBLICKEYBYTES ||
      key.value()[0] != 'E' || key.value()[1] != 'd') {
    return fail("The update key is not a minisign Ed25519 public key");
  }
  const std::uint8_t* key_id = key.value().data() + 2;
  const std::uint8_t* public_key = key_id + kKeyIdSize;

  auto sig_lines = lines_of(signature_file);
  if (sig_lines.size() < 4 || !sig_lines[0].starts_with(kUntrusted) ||
      !sig_lines[2].starts_with(kTrusted)) {
    return fail("The update's signature is not a minisign signature");
  }
  auto sig = decode_bytes(sig_lines[1]);
  // Here the same 10 leading bytes are followed by a 64-byte signature, 74 in all.
  if (!sig.ok() || sig.value().size() != 2 + kKeyIdSize + crypto_sign_BYTES) {
    return fail("The update's signature is not a minisign signature");
  }
  const std::vector<std::uint8_t>& s = sig.value();
  bool prehashed;
  // A capital "D" marks a signature over the hash of the data, a small "d" one over the data
  // itself.
  if (s[0] == 'E' && s[1] == 'D') {
    prehashed = true;
  } else if (s[0] == 'E' && s[1] == 'd') {
    prehashed = false;
  } else {
    return fail("The update's signature uses an unknown algorithm");
  }
  // The id only tells which key was used, and gives a clearer error than a failed verification;
  // the proof is the signature check below.
  if (sodium_memcmp(s.data() + 2, key_id, kKeyIdSize) != 0) {
    return fail("The update is signed with a different key");
  }
  const std::uint8_t* signature = s.data() + 2 + kKeyIdSize;

  bool valid;
  if (prehashed) {
    // The full 64-byte hash length is part of what was signed; a shorter output would be a
    // different hash, not a prefix of this one.
    std::array<std::uint8_t, crypto_generichash_BYTES_MAX> hash{};
    crypto_generichash(hash.data(), hash.size(), data.data(), data.size(), nullptr, 0);
    valid = crypto_sign_verify_detached(signature, hash.data(), hash.size(), public_key) == 0;
  } else {
    valid = crypto_sign_verify_detached(signature, data.data(), data.size(), public_key) == 0;
  }
  if (!valid) return fail("The update's signature does not match the download");

  // The trusted comment is signed together with the file's signature, so it
  // cannot be swapped onto another signature or altered.
  std::string_view comment = sig_lines[2].substr(kTrusted.size());
  auto global = decode_bytes(sig_lines[3]);
  if (!global.ok() || global.value().size() != crypto_sign_BYTES) {
    return fail("The update's signature has no valid trusted comment signature");
  }
  // The signed message is the 64 raw signature bytes followed by the comment without its "trusted
  // comment: " prefix. Both the order and the missing prefix must stay, or valid files would fail.
  std::vector<std::uint8_t> signed_comment(signature, signature + crypto_sign_BYTES);
  signed_comment.insert(signed_comment.end(), comment.begin(), comment.end());
  if (crypto_sign_verify_detached(global.value().data(), signed_comment.data(),
                                  signed_comment.size(), public_key) != 0) {
    return fail("The update's trusted comment does not match its signature");
  }
  return {};
}

}  // namespace korvi::app::updater
