#pragma once
// Pictures embedded in documents as "data:" addresses.
#include <optional>
#include <string>
#include <string_view>

namespace korvi::exporter {

struct EmbeddedPicture {
  std::string media_type;  // "image/png", "image/jpeg" or "image/gif"
  std::string extension;   // "png", "jpg" or "gif"
  std::string bytes;
};

// A base64 "data:" address of a PNG, JPEG or GIF picture whose bytes really
// are of that type; anything else (remote addresses, other types, bad
// base64, mislabelled data) gives nothing.
std::optional<EmbeddedPicture> decode_picture_data_url(std::string_view src);

}  // namespace korvi::exporter
