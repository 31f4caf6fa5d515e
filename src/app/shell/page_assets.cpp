/*
 * Finds an embedded file for a request path, unpacks it in memory and names its media type.
 * Loading turns the path into a key first, and both the lookup and the media type use that key.
 * Failures come back as error results, with no partial bytes.
 */
#include "app/shell/page_assets.hpp"

#include <brotli/decode.h>

#include <cstdint>
#include <memory>

namespace korvi::app {

Result<std::string> brotli_decompress(std::string_view packed) {
  // The smart pointer frees the decoder on every return below.
  std::unique_ptr<BrotliDecoderState, void (*)(BrotliDecoderState*)> state(
      BrotliDecoderCreateInstance(nullptr, nullptr, nullptr), &BrotliDecoderDestroyInstance);
  if (!state) return fail("cannot start the Brotli decoder");
  std::string out;
  const auto* next_in = reinterpret_cast<const std::uint8_t*>(packed.data());
  std::size_t avail_in = packed.size();
  std::uint8_t buffer[65536];
  for (;;) {
    std::uint8_t* next_out = buffer;
    std::size_t avail_out = sizeof buffer;
    BrotliDecoderResult r = BrotliDecoderDecompressStream(state.get(), &avail_in, &next_in,
                                                          &avail_out, &next_out, nullptr);
    // Only the filled part is kept: with 1000 bytes of the buffer left over, 64536 are appended.
    out.append(reinterpret_cast<const char*>(buffer), sizeof buffer - avail_out);
    if (r == BROTLI_DECODER_RESULT_SUCCESS) {
      // The decoder moves next_in and avail_in forward itself, so anything left here lies after
      // the end of the stream.
      if (avail_in != 0) return fail("trailing bytes after Brotli data");
      return out;
    }
    if (r == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) continue;
    // The whole input was offered at once, so a decoder that wants more has met data that was cut
    // short.
    if (r == BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT) return fail("truncated Brotli data");
    return fail(std::string("corrupt Brotli data: ") +
                BrotliDecoderErrorString(BrotliDecoderGetErrorCode(state.get())));
  }
}

std::string mime_type_for(std::string_view path) {
  struct Entry {
    std::string_view ending;
    std::string_view type;
  };
  static constexpr Entry kTypes[] = {
      {".html", "text/html"},  {".js", "text/javascript"},    {".mjs", "text/javascript"},
      {".css", "text/css"},    {".json", "application/json"}, {".svg", "image/svg+xml"},
      {".png", "image/png"},   {".jpg", "image/jpeg"},        {".jpeg", "image/jpeg"},
      {".webp", "image/webp"}, {".ico", "image/x-icon"},      {".woff2", "font/woff2"},
      {".woff", "font/woff"},  {".ttf", "font/ttf"},          {".txt", "text/plain"},
  };
  for (const auto& e : kTypes) {
    // The size test comes first because the subtraction would wrap for a path shorter than the
    // ending. The comparison is case-sensitive: "a.PNG" falls through to the default type.
    if (path.size() >= e.ending.size() && path.substr(path.size() - e.ending.size()) == e.ending) {
      return std::string(e.type);
    }
  }
  return "application/octet-stream";
}

Result<PageFile> load_page_file(const embedded::EmbeddedFiles& assets, std::string_view path) {
  std::string_view key = path;
  // Keys have no leading slash: "/index.html" is looked up as "index.html". Only one slash is
  // removed.
  if (!key.empty() && key.front() == '/') key.remove_prefix(1);
  if (key.empty()) key = "index.html";
  const embedded::EmbeddedFile* file = assets.count ? assets.find(key) : nullptr;
  if (!file) return fail("not found: " + std::string(path));
  auto bytes = brotli_decompress(file->data);
  if (!bytes.ok()) return fail(std::string(key) + ": " + bytes.error());
  // Typed by the key rather than the path, so a request for "/" is served as text/html.
  return PageFile{std::move(bytes.value()), mime_type_for(key)};
}

}  // namespace korvi::app
