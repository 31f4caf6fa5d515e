#include "project/cover_image.hpp"

#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "base/files.hpp"
#include "base/shown_text.hpp"
#include "base/unicode/unicode.hpp"
#include "project/project_folder.hpp"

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

// The page is told the kind the bytes hold; a cover from before covers were
// checked, that holds no picture, keeps its ending's.
CoverImage cover_image_of(std::string_view bytes, const CoverKind& kind) {
  const std::optional<PictureType> type = cover_picture_type(bytes);
  CoverImage image;
  image.data_url = image_data_url(type ? type->media_type : kind.mime_type, bytes);
  return image;
}

Result<std::string> read_cover_bytes(const std::filesystem::path& path) {
  return read_file_bytes_no_follow(path).context("Failed to read cover");
}

// Old cover files moved to temporary names while a new cover is put in place.
class OldCovers {
 public:
  OldCovers() = default;
  OldCovers(const OldCovers&) = delete;
  OldCovers& operator=(const OldCovers&) = delete;
  // Covers still aside when the operation ends any other way come back.
  ~OldCovers() { put_back(); }

  // Moves the file at `path` aside; nothing there is fine. A folder of that
  // name could be moved but never removed, so it fails here, before the new
  // cover takes its place.
  Status move_aside(const std::filesystem::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
      if (errno == ENOENT) return {};
      return fail(system_error_text(errno));
    }
    if (S_ISDIR(info.st_mode)) return fail(system_error_text(EISDIR));
    // Hidden, and named like the file module's temporaries, so that opening
    // the project clears one that an interrupted call left behind.
    auto aside = path.parent_path() /
                 (".korvi-aside-" + std::to_string(::getpid()) + "-" + path.filename().string());
    if (::rename(path.c_str(), aside.c_str()) != 0) return fail(system_error_text(errno));
    moved_.push_back({path, std::move(aside)});
    return {};
  }

  // Every cover moved aside goes back to its name, the last moved first.
  void put_back() {
    for (auto it = moved_.rbegin(); it != moved_.rend(); ++it)
      ::rename(it->aside.c_str(), it->original.c_str());
    moved_.clear();
  }

  // The new cover is in place: the old ones are deleted for good. One that
  // cannot be deleted stays under its hidden temporary name, where no reader
  // of covers looks, until the project is next opened.
  void drop() {
    for (const Moved& m : moved_) (void)remove_file(m.aside);
    moved_.clear();
  }

 private:
  struct Moved {
    std::filesystem::path original;
    std::filesystem::path aside;
  };
  std::vector<Moved> moved_;
};

}  // namespace

std::optional<PictureType> cover_picture_type(std::string_view bytes) {
  std::optional<PictureType> type = picture_type_of(bytes);
  if (type == k_gif_picture) return std::nullopt;
  return type;
}

std::string image_data_url(std::string_view mime_type, std::string_view bytes) {
  std::string encoded(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL),
                      '\0');
  sodium_bin2base64(encoded.data(), encoded.size(),
                    reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  encoded.resize(encoded.size() - 1);  // the encoder's terminating NUL
  return "data:" + std::string(mime_type) + ";base64," + encoded;
}

Result<CoverImage> set_cover_image(std::string_view project_path, std::string_view source_path) {
  const std::string ending = unicode::to_lower(source_ending(source_path));
  const CoverKind* kind = cover_kind_of(ending);
  if (!kind)
    return fail("Unsupported image format '." + shown_value(ending) + "'. Use JPG, PNG, or WebP.");
  TRY(require_project(std::filesystem::path(project_path)));

  const auto assets = assets_dir(project_path);
  TRY(create_folders(assets).context("Failed to create assets dir"));

  // The new cover is copied first, under a temporary name: the source may be
  // one of the old covers, and a failed copy must leave the old cover whole.
  const auto target = cover_path(assets, *kind);
  StagedFile staged = TRY(StagedFile::copy_of(std::filesystem::path(source_path), target)
                              .context("Failed to copy cover image"));
  const std::string bytes = TRY(read_cover_bytes(staged.temporary_path()));
  if (!cover_picture_type(bytes)) {
    return fail("'" + shown_value(std::filesystem::path(source_path).filename().string()) +
                "' is not a JPG, PNG, or WebP image.");
  }
  CoverImage image = cover_image_of(bytes, *kind);

  // A cover of another ending that stayed would win over the new one (the
  // first existing name is the cover). They are moved aside, not deleted, so
  // that when one of them cannot go, or the new one cannot be put in place,
  // all of them come back and the project keeps the cover it had.
  OldCovers old_covers;
  for (const CoverKind& other : cover_kinds) {
    if (&other == kind) continue;
    TRY(old_covers.move_aside(cover_path(assets, other)).context("Failed to remove cover"));
  }
  TRY(staged.commit().context("Failed to copy cover image"));
  old_covers.drop();
  return image;
}

Result<std::optional<CoverImage>> get_cover_image(std::string_view project_path) {
  TRY(check_project_path(project_path));
  const auto assets = assets_dir(project_path);
  for (const CoverKind& kind : cover_kinds) {
    const auto path = cover_path(assets, kind);
    if (!path_exists(path)) continue;
    return std::optional<CoverImage>(cover_image_of(TRY(read_cover_bytes(path)), kind));
  }
  return std::optional<CoverImage>();
}

Status remove_cover_image(std::string_view project_path) {
  TRY(check_project_path(project_path));
  const auto assets = assets_dir(project_path);
  for (const CoverKind& kind : cover_kinds) {
    TRY(remove_file_if_present(cover_path(assets, kind)).context("Failed to remove cover"));
  }
  return {};
}

}  // namespace korvi::project
