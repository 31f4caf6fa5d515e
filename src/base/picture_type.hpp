#pragma once
// What kind of picture a file holds, told by its first bytes (the name or a
// label can be wrong: a PNG saved as .jpg, a text file renamed).
#include <optional>
#include <string_view>

namespace korvi {

struct PictureType {
  std::string_view media_type;  // "image/png"
  std::string_view extension;   // "png", without the dot
  friend bool operator==(const PictureType&, const PictureType&) = default;
};

inline constexpr PictureType k_png_picture{"image/png", "png"};
inline constexpr PictureType k_jpeg_picture{"image/jpeg", "jpg"};
inline constexpr PictureType k_gif_picture{"image/gif", "gif"};
inline constexpr PictureType k_webp_picture{"image/webp", "webp"};

// PNG, JPEG, GIF or WebP by the signature the bytes begin with; none for
// anything else.
std::optional<PictureType> picture_type_of(std::string_view bytes);

}  // namespace korvi
