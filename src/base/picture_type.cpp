#include "base/picture_type.hpp"

namespace korvi {

std::optional<PictureType> picture_type_of(std::string_view bytes) {
  using namespace std::string_view_literals;
  if (bytes.starts_with("\x89PNG\r\n\x1a\n"sv)) return k_png_picture;
  if (bytes.starts_with("\xFF\xD8\xFF"sv)) return k_jpeg_picture;
  if (bytes.starts_with("GIF87a"sv) || bytes.starts_with("GIF89a"sv)) return k_gif_picture;
  // A RIFF container (four bytes of length after its tag) of the WebP form.
  if (bytes.size() >= 12 && bytes.starts_with("RIFF"sv) && bytes.substr(8, 4) == "WEBP"sv)
    return k_webp_picture;
  return std::nullopt;
}

}  // namespace korvi
