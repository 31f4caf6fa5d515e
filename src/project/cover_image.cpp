#include "project/cover_image.hpp"

#include <sodium.h>

#include <array>
#include <filesystem>
#include <string>

#include "base/unicode/unicode.hpp"
#include "base/files.hpp"
#include "base/files.hpp"

namespace korvi::project {
namespace {

struct CoverKind {
  std::string_view ending;
  std::string_view mime_type;
};

// The order in which a cover is looked for: the first that exists wins.
constexpr std::array<CoverKind, 4> cover_kinds{{
    {"jpg", "image/jpeg"},
    {"jpeg", "image/jpeg"},
    {"png", "image/png"},
    {"webp", "image/webp"},
}};

const CoverKind* cover_kind_of(std::string_view ending) {
  for (const CoverKind& kind : cover_kinds) {
    if (kind.ending == ending) return &kind;
  }
  return nullptr;
}

std::filesystem::path assets_dir(std::string_view project_path) {
  return std::filesystem::path(project_path) / "assets";
}

std::filesystem::path cover_path(const std::filesystem::path& assets, const CoverKind& kind) {
  return assets / ("cover." + std::string(kind.ending));
}

// The part of the last name after its last "."; none for a name without "."
// or whose only "." is its first character, and none when it is not UTF-8.
std::string source_ending(std::string_view source_path) {
  const std::string ending = std::filesystem::path(source_path).filename().extension().string();
  if (ending.empty() || !is_valid_utf8(ending)) return {};
  return ending.substr(1);
}

Result<CoverImage> read_cover(const std::filesystem::path& path, const CoverKind& kind) {
  auto bytes = read_file_bytes_no_follow(path);
  if (!bytes.ok()) return fail("Failed to read cover: " + bytes.error());
  CoverImage image;
  image.data_url = image_data_url(kind.mime_type, bytes.value());
  return image;
}

}  // namespace

std::string image_data_url(std::string_view mime_type, std::string_view bytes) {
  std::string encoded(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(encoded.data(), encoded.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                    bytes.size(), sodium_base64_VARIANT_ORIGINAL);
  encoded.resize(encoded.size() - 1);  // the encoder's terminating NUL
  return "data:" + std::string(mime_type) + ";base64," + encoded;
}

Result<CoverImage> set_cover_image(std::string_view project_path, std::string_view source_path) {
  const std::string ending = unicode::to_lower(source_ending(source_path));
  const CoverKind* kind = cover_kind_of(ending);
  if (!kind) return fail("Unsupported image format '." + ending + "'. Use JPG, PNG, or WebP.");

  const auto assets = assets_dir(project_path);
  if (auto made = create_folders(assets); !made.ok()) return fail("Failed to create assets dir: " + made.error());

  const auto target = cover_path(assets, *kind);
  auto staged = StagedFile::copy_of(std::filesystem::path(source_path), target);
  if (!staged.ok()) return fail("Failed to copy cover image: " + staged.error());

  // A cover of another ending that stayed would win over the new one (the
  // first existing name is the cover), so failing to remove it fails the call.
  for (const CoverKind& other : cover_kinds) {
    if (&other == kind) continue;
    const auto old_cover = cover_path(assets, other);
    if (!path_exists(old_cover)) continue;
    if (auto removed = remove_file(old_cover); !removed.ok()) {
      return fail("Failed to remove cover: " + removed.error());
    }
  }
  if (auto placed = staged->commit(); !placed.ok()) return fail("Failed to copy cover image: " + placed.error());
  return read_cover(target, *kind);
}

Result<std::optional<CoverImage>> get_cover_image(std::string_view project_path) {
  const auto assets = assets_dir(project_path);
  for (const CoverKind& kind : cover_kinds) {
    const auto path = cover_path(assets, kind);
    if (!path_exists(path)) continue;
    auto image = read_cover(path, kind);
    if (!image.ok()) return image.take_error();
    return std::optional<CoverImage>(std::move(image).value());
  }
  return std::optional<CoverImage>();
}

Status remove_cover_image(std::string_view project_path) {
  const auto assets = assets_dir(project_path);
  for (const CoverKind& kind : cover_kinds) {
    const auto path = cover_path(assets, kind);
    if (!path_exists(path)) continue;
    if (auto removed = remove_file(path); !removed.ok()) return fail("Failed to remove cover: " + removed.error());
  }
  return {};
}

}  // namespace korvi::project
