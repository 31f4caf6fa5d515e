#pragma once
// Files compiled into the executable (the page, the export fonts), looked up
// by their path relative to the folder they were embedded from.
#include <cstddef>
#include <string_view>

namespace korvi::embedded {

struct EmbeddedFile {
  std::string_view path;  // relative, with "/" separators
  std::string_view data;  // the file's bytes; stays valid for the whole run
};

struct EmbeddedFiles {
  const EmbeddedFile* files;
  std::size_t count;

  const EmbeddedFile* begin() const { return files; }
  const EmbeddedFile* end() const { return files + count; }

  // The file at `path`, or nullptr.
  const EmbeddedFile* find(std::string_view path) const {
    for (const auto& f : *this) {
      if (f.path == path) return &f;
    }
    return nullptr;
  }
};

}  // namespace korvi::embedded

#define KORVI_DECLARE_EMBEDDED(symbol) \
  namespace korvi::embedded {          \
  extern const EmbeddedFiles symbol;   \
  }
