/*
 * Makes a random Ed25519 key pair and writes key and signature files with it as minisign would, in
 * memory. The constructor fills the id and both key halves; public_key_file() and sign() put the
 * same id into what they write, which lets a verifier match a signature to its key. Two instances
 * practically never share an id, so a second one serves as a stranger's key.
 */
#pragma once
// A signing key made for the test and minisign-format files written with it,
// so the checks run against real Ed25519 signatures.
#include <sodium.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvi::app::updater::testing {

inline std::string base64(const std::uint8_t* data, std::size_t size) {
  std::string out(sodium_base64_ENCODED_LEN(size, sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), data, size, sodium_base64_VARIANT_ORIGINAL);
  // sodium counts the terminator in the encoded length: two bytes need 5, of which 4 are text.
  out.resize(out.size() - 1);  // the terminating zero
  return out;
}

struct TestKey {
  std::array<std::uint8_t, 8> id{};
  std::array<std::uint8_t, crypto_sign_PUBLICKEYBYTES> pk{};
  std::array<std::uint8_t, crypto_sign_SECRETKEYBYTES> sk{};

  TestKey() {
    // sodium_init gives 1 when it has already run, so only a negative result is a failure and many
    // keys can be made.
    if (sodium_init() < 0) std::abort();
    randombytes_buf(id.data(), id.size());
    crypto_sign_keypair(pk.data(), sk.data());
  }

  std::string public_key_file() const {
    // 2 + 8 + 32 = 42 bytes, which become 56 Base64 characters.
    std::vector<std::uint8_t> raw = {'E', 'd'};
    raw.insert(raw.end(), id.begin(), id.end());
    raw.insert(raw.end(), pk.begin(), pk.end());
    return "untrusted comment: minisign public key\n" + base64(raw.data(), raw.size()) + "\n";
  }

  // `algorithm` "ED" signs the BLAKE2b-512 hash of the data, "Ed" the data.
  std::string sign(std::string_view data,
                   std::string_view trusted_comment = "timestamp:1 file:korvi",
                   std::string_view algorithm = "ED") const {
    std::array<std::uint8_t, crypto_generichash_BYTES_MAX> hash{};
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(data.data());
    std::array<std::uint8_t, crypto_sign_BYTES> sig{};
    // Anything other than "ED" signs the raw data, but its first two characters are still written
    // out, so `algorithm` needs at least two.
    if (algorithm == "ED") {
      crypto_generichash(hash.data(), hash.size(), bytes, data.size(), nullptr, 0);
      crypto_sign_detached(sig.data(), nullptr, hash.data(), hash.size(), sk.data());
    } else {
      crypto_sign_detached(sig.data(), nullptr, bytes, data.size(), sk.data());
    }
    std::vector<std::uint8_t> line = {std::uint8_t(algorithm[0]), std::uint8_t(algorithm[1])};
    line.insert(line.end(), id.begin(), id.end());
    line.insert(line.end(), sig.begin(), sig.end());
    // The second signature covers the first one followed by the comment's text, without its
    // "trusted comment: " label. This ties the comment to this one signature.
    std::vector<std::uint8_t> comment_signed(sig.begin(), sig.end());
    comment_signed.insert(comment_signed.end(), trusted_comment.begin(), trusted_comment.end());
    std::array<std::uint8_t, crypto_sign_BYTES> global{};
    crypto_sign_detached(global.data(), nullptr, comment_signed.data(), comment_signed.size(),
                         sk.data());
    return "untrusted comment: signature from minisign secret key\n" +
           base64(line.data(), line.size()) + "\ntrusted comment: " + std::string(trusted_comment) +
           "\n" + base64(global.data(), global.size()) + "\n";
  }
};

}  // namespace korvi::app::updater::testing
