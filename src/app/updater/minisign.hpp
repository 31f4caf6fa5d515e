#pragma once
// Checks a minisign signature: Ed25519 over the file (or, for prehashed
// signatures, over its BLAKE2b-512 hash), by the key whose id the signature
// names, plus the global signature that binds the trusted comment to it.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/result.hpp"

namespace korvi::app::updater {

// `public_key_file` and `signature_file` are the texts of minisign's .pub and
// .minisig files (comment lines included). Succeeds only when every check
// passes; otherwise the error says which one failed.
Status verify_minisign(std::string_view public_key_file, std::string_view signature_file,
                       std::span<const std::uint8_t> data);

// The build and the update service hand both files over Base64-encoded
// whole; this decodes such a text (standard alphabet, padding optional).
Result<std::string> decode_base64_text(std::string_view text);

}  // namespace korvi::app::updater
