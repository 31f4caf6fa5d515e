#include "project/project_creation.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <mutex>
#include <utility>
#include <vector>

#include "base/files.hpp"
#include "base/json_text.hpp"
#include "base/shown_text.hpp"
#include "base/stamps.hpp"
#include "project/data_folders.hpp"
#include "project/manifest_access.hpp"
#include "project/section_documents.hpp"
#include "project/section_folders.hpp"
#include "project/slug.hpp"

namespace korvi::project {
namespace {

std::atomic<unsigned long> skeleton_counter{0};

// Besides the section folders, every new project holds these.
constexpr std::array<std::string_view, 4> other_subfolders{"notes", "assets/images", "themes",
                                                           "exports"};

ProjectManifest new_manifest(std::string_view title, std::string_view author_name) {
  ProjectManifest manifest;
  manifest.version = "1.0";
  manifest.title = std::string(title);
  manifest.subtitle = "";
  manifest.author.name = std::string(author_name);
  manifest.author.bio = "";
  manifest.language = "en";
  manifest.isbn = "";
  manifest.publisher = "";
  manifest.series = std::nullopt;
  manifest.spine = {
      SpineEntry{SpineEntryType::FrontMatter, "title-page", "Title Page"},
      SpineEntry{SpineEntryType::Chapter, "01-chapter-one", "Chapter One"},
  };
  manifest.theme = "classic";
  manifest.trim_size = "";
  manifest.created = now_rfc3339();
  manifest.modified = manifest.created;
  return manifest;
}

// The folder a new project is built in, under a short hidden name in the
// folder that will hold the project. Until move_to() succeeds, dropping it
// removes the skeleton and every parent folder that make() had to create.
class Skeleton {
 public:
  // `first_sub` words a failure to make the parents, as making the first
  // subfolder with its parents would have failed.
  static Result<Skeleton> make(const std::filesystem::path& target, std::string_view first_sub) {
    Skeleton skeleton;
    std::filesystem::path parent = target.parent_path();
    if (parent.empty()) parent = ".";
    // The missing parents, innermost first, to take away again on failure.
    for (std::filesystem::path p = parent; !p.empty() && !path_exists(p); p = p.parent_path()) {
      skeleton.made_parents_.push_back(p);
      if (p == p.parent_path()) break;
    }
    TRY(create_folders(parent).context("Failed to create directory " + std::string(first_sub)));
    for (int attempt = 0; attempt < 100; ++attempt) {
      auto path = parent / (".korvi-new-" + std::to_string(::getpid()) + "-" +
                            std::to_string(skeleton_counter.fetch_add(1)));
      if (::mkdir(path.c_str(), 0777) == 0) {
        skeleton.path_ = std::move(path);
        return skeleton;
      }
      if (errno != EEXIST) {
        return fail("Failed to create directory " + std::string(first_sub) + ": " +
                    system_error_text(errno));
      }
    }
    return fail("Failed to create directory " + std::string(first_sub) + ": " +
                system_error_text(EEXIST));
  }

  Skeleton(Skeleton&& other) noexcept
      : path_(std::exchange(other.path_, {})),
        made_parents_(std::exchange(other.made_parents_, {})) {}
  Skeleton& operator=(Skeleton&&) = delete;
  ~Skeleton() { discard(); }

  const std::filesystem::path& path() const { return path_; }

  // Renames the skeleton to `target`, which must not exist by then.
  Status move_to(const std::filesystem::path& target) {
    int moved = ::renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE);
    if (moved != 0 && errno == EINVAL) {
      // A file system without the no-replace rename: test, then rename.
      moved = path_exists(target) ? (errno = EEXIST, -1) : ::rename(path_.c_str(), target.c_str());
    }
    if (moved != 0) {
      const int err = errno;
      if (err == EEXIST || err == ENOTEMPTY) {
        return fail("Project directory already exists: " +
                    shown_value(to_valid_utf8(target.string()), kShownPathBytes));
      }
      return fail("Failed to create project directory: " + system_error_text(err));
    }
    path_.clear();
    made_parents_.clear();
    // The project's name in its folder lasts once that folder is flushed.
    return flush_folder(target.parent_path().empty() ? std::filesystem::path(".")
                                                     : target.parent_path())
        .context("Failed to create project directory");
  }

 private:
  Skeleton() = default;

  void discard() {
    if (path_.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
    // rmdir takes only empty folders: a parent that something else filled
    // in the meantime stays.
    for (const auto& parent : made_parents_) ::rmdir(parent.c_str());
    path_.clear();
  }

  std::filesystem::path path_;
  std::vector<std::filesystem::path> made_parents_;
};

}  // namespace

Result<std::string> create_project(std::string_view title, std::string_view author_name,
                                   std::optional<std::string_view> path) {
  std::filesystem::path folder;
  if (path) {
    // An empty path would put the project's folders into whatever the current
    // folder happens to be.
    if (path->empty()) return fail("The project folder path is empty");
    folder = std::filesystem::path(*path);
  } else {
    const std::string slug = file_name_slug(title);
    if (slug.empty()) {
      return fail("The title '" + shown_value(title) +
                  "' has no letter or digit to name the project folder after");
    }
    folder = library_dir_path() / slug;
  }

  std::error_code ec;
  if (std::filesystem::symlink_status(folder, ec).type() != std::filesystem::file_type::not_found &&
      !ec) {
    return fail("Project directory already exists: " +
                shown_value(to_valid_utf8(folder.string()), kShownPathBytes));
  }

  // The project is built in a skeleton folder beside its final place and
  // renamed into place as the last step. A failure part of the way (a full
  // disk) then leaves no half project behind that would make the next try
  // fail with "Project directory already exists", nor one that the library
  // would list.
  std::filesystem::path target = folder.has_filename() ? folder : folder.parent_path();
  Skeleton skeleton = TRY(Skeleton::make(target, section_folders.front()));
  const std::filesystem::path& building = skeleton.path();

  const auto make_subfolder = [&building](std::string_view sub) {
    return create_folders(building / sub).context("Failed to create directory " + std::string(sub));
  };
  for (std::string_view sub : section_folders) TRY(make_subfolder(sub));
  for (std::string_view sub : other_subfolders) TRY(make_subfolder(sub));

  const ProjectManifest manifest = new_manifest(title, author_name);
  const std::string manifest_text = to_pretty_json(manifest);
  {
    std::lock_guard guard(manifest_lock());
    TRY(write_file_atomic(manifest_path(building), manifest_text)
            .context("Failed to write manifest"));
  }

  const json::Value title_page = doc_node({heading_node(title)});
  TRY(write_file_atomic(building / "front-matter" / "title-page.json",
                        json::json_to_pretty_string(title_page))
          .context("Failed to write title page"));

  const json::Value first_chapter =
      doc_node({heading_node("Chapter One"), paragraph_node("Start writing...")});
  TRY(write_file_atomic(building / "chapters" / "01-chapter-one.json",
                        json::json_to_pretty_string(first_chapter))
          .context("Failed to write chapter"));

  TRY(skeleton.move_to(target));
  return to_valid_utf8(folder.string());
}

}  // namespace korvi::project
