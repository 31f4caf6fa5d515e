#pragma once
// The embedded page: each file of the page build is stored Brotli-compressed
// in the executable and unpacked only when the web view asks for it.
#include <string>
#include <string_view>

#include "base/embedded_files.hpp"
#include "base/result.hpp"

namespace korvi::app {

struct PageFile {
  std::string bytes;      // unpacked
  std::string mime_type;  // the bare media type; text is UTF-8 throughout
};

// The file for the path of a request ("/" and "" mean "/index.html"); the
// path must match a file's key exactly. Fails with "not found: {path}" or
// when the stored bytes do not unpack.
Result<PageFile> load_page_file(const embedded::EmbeddedFiles& assets, std::string_view path);

// The media type for a file name, by its ending.
std::string mime_type_for(std::string_view path);

// Unpacks Brotli data.
Result<std::string> brotli_decompress(std::string_view packed);

}  // namespace korvi::app
