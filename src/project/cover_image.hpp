#pragma once
// A project's cover picture: one file assets/cover.{jpg,jpeg,png,webp},
// handed to the page as a data URL.
#include <optional>
#include <string_view>

#include "base/picture_type.hpp"
#include "base/result.hpp"
#include "model/store_answers.hpp"

namespace korvi::project {

// Copies the picture at `source_path` into the project (a folder holding
// korvi.json) as its cover; a file that holds no JPEG, PNG or WebP picture
// is refused, and the old cover stays. The copy is made under a temporary name first;
// only once it is whole are the covers of other endings moved aside and the
// copy renamed into place. When an old cover cannot go, or the copy cannot
// take its place, the covers moved aside come back: a failure (or picking the
// current cover again) always keeps the old cover.
Result<CoverImage> set_cover_image(std::string_view project_path, std::string_view source_path);

// The first of cover.jpg, cover.jpeg, cover.png, cover.webp that exists, or none.
Result<std::optional<CoverImage>> get_cover_image(std::string_view project_path);

// Deletes every cover file; a project without a cover succeeds.
Status remove_cover_image(std::string_view project_path);

// The kind of cover picture `bytes` hold, by their first bytes: JPEG, PNG or
// WebP; none for anything else (whatever the file's ending says).
std::optional<PictureType> cover_picture_type(std::string_view bytes);

// "data:{mime};base64,{bytes in standard padded Base64}"
std::string image_data_url(std::string_view mime_type, std::string_view bytes);

}  // namespace korvi::project
