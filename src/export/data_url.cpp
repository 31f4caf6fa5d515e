/*
 * Turns a base64 data URL into picture bytes with their media type and extension. The header is
 * checked before the payload is decoded, and the decoded bytes then have to confirm the declared
 * type; any failure gives nullopt.
 */
#include "export/data_url.hpp"

#include "base/ascii_case.hpp"
#include "base/picture_type.hpp"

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
    // After the first "=" only white space and more "=" may follow.
    if (v < 0 || padding) return std::nullopt;
    // Six bits enter per character and a byte leaves once eight are there. "TW" is 19 and 22:
    // twelve bits, of which the upper eight give 77, "M", and four wait for the next character.
    buffer = (buffer << 6) | static_cast<unsigned>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((buffer >> bits) & 0xFF);
    }
  }
  // Fewer than eight bits may be left over and are dropped: "TQ==" yields one byte.
  return out;
}

}  // namespace

std::optional<EmbeddedPicture> decode_picture_data_url(std::string_view src) {
  if (ascii_lower(src.substr(0, 5)) != "data:") return std::nullopt;
  const auto comma = src.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  const std::string header = ascii_lower(src.substr(5, comma - 5));
  const auto semi = header.find(';');
  // The marker must be all that follows the type, so a header with further parameters is refused.
  if (semi == std::string::npos || header.substr(semi) != ";base64") return std::nullopt;
  // `declared` may view this string, so it has to live until the last comparison.
  const std::string type = header.substr(0, semi);

  // The label must name a kind of picture a page may show, and the bytes
  // must be of that kind.
  const std::string_view declared = type == "image/jpg" ? std::string_view("image/jpeg") : type;
  if (declared != k_png_picture.media_type && declared != k_jpeg_picture.media_type &&
      declared != k_gif_picture.media_type)
    return std::nullopt;
  auto bytes = decode_base64(src.substr(comma + 1));
  if (!bytes) return std::nullopt;
  const std::optional<PictureType> found = picture_type_of(*bytes);
  if (!found || found->media_type != declared) return std::nullopt;
  return EmbeddedPicture{std::string(found->media_type), std::string(found->extension),
                         std::move(*bytes)};
}

}  // namespace korvi::exporter
