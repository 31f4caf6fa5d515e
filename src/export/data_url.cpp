#include "export/data_url.hpp"

#include <array>

#include "base/ascii_case.hpp"

namespace korvi::exporter {
namespace {

int base64_value(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

std::optional<std::string> decode_base64(std::string_view text) {
  std::string out;
  out.reserve(text.size() / 4 * 3);
  unsigned buffer = 0;
  int bits = 0;
  bool padding = false;
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
    if (c == '=') {
      padding = true;
      continue;
    }
    const int v = base64_value(c);
    if (v < 0 || padding) return std::nullopt;
    buffer = (buffer << 6) | static_cast<unsigned>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((buffer >> bits) & 0xFF);
    }
  }
  return out;
}

bool starts_with_bytes(std::string_view data, std::string_view magic) {
  return data.substr(0, magic.size()) == magic;
}

}  // namespace

std::optional<EmbeddedPicture> decode_picture_data_url(std::string_view src) {
  if (ascii_lower(src.substr(0, 5)) != "data:") return std::nullopt;
  const auto comma = src.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  const std::string header = ascii_lower(src.substr(5, comma - 5));
  const auto semi = header.find(';');
  if (semi == std::string::npos || header.substr(semi) != ";base64") return std::nullopt;
  const std::string type = header.substr(0, semi);

  struct Kind {
    std::string_view type, extension, magic;
  };
  static constexpr std::array<Kind, 4> kinds{{
      {"image/png", "png", "\x89PNG\r\n\x1a\n"},
      {"image/jpeg", "jpg", "\xFF\xD8\xFF"},
      {"image/jpg", "jpg", "\xFF\xD8\xFF"},
      {"image/gif", "gif", "GIF8"},
  }};
  for (const Kind& k : kinds) {
    if (type != k.type) continue;
    auto bytes = decode_base64(src.substr(comma + 1));
    if (!bytes || !starts_with_bytes(*bytes, k.magic)) return std::nullopt;
    const std::string media = k.extension == "jpg" ? "image/jpeg" : std::string(k.type);
    return EmbeddedPicture{media, std::string(k.extension), std::move(*bytes)};
  }
  return std::nullopt;
}

}  // namespace korvi::exporter
