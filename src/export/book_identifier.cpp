#include "export/book_identifier.hpp"

#include <sodium.h>

#include <array>
#include <cstdint>
#include <cstring>

#include "base/stamps.hpp"

namespace korvi::exporter {
namespace {

// The namespace of Korvi's book identifiers (a random UUID, fixed once).
constexpr std::array<std::uint8_t, 16> k_book_namespace{
    0x6b, 0x3f, 0x1e, 0x52, 0x9d, 0x04, 0x4a, 0x7c, 0xb1, 0x28, 0x5e, 0xc3, 0x0f, 0x96, 0xd4, 0x71};

}  // namespace

std::string book_identifier(const ProjectManifest& manifest) {
  if (!manifest.isbn.empty()) return manifest.isbn;
  // The creation stamp is written once, when the project is made. A
  // hand-made manifest without one falls back on the author and title.
  const std::string name = manifest.created.empty()
                               ? "title:" + manifest.author.name + "\n" + manifest.title
                               : "created:" + manifest.created;
  crypto_hash_sha256_state state;
  crypto_hash_sha256_init(&state);
  crypto_hash_sha256_update(&state, k_book_namespace.data(), k_book_namespace.size());
  crypto_hash_sha256_update(&state, reinterpret_cast<const unsigned char*>(name.data()),
                            name.size());
  std::array<unsigned char, crypto_hash_sha256_BYTES> digest{};
  crypto_hash_sha256_final(&state, digest.data());
  std::array<std::uint8_t, 16> bytes{};
  std::memcpy(bytes.data(), digest.data(), bytes.size());
  return "urn:uuid:" + uuid_from_bytes(bytes, 8);
}

}  // namespace korvi::exporter
