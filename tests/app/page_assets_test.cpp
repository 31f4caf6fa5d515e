/*
 * Checks that page files packed with Brotli are found by request path, unpacked and given a MIME
 * type. The fixture compresses a few small texts and one large one, adds an entry that is not
 * Brotli, and exposes them as an embedded file table like the one load_page_file reads. Paths must
 * match a key exactly, and damaged data is an error rather than partial content.
 */
#include "app/shell/page_assets.hpp"

#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <vector>

namespace korvi::app {
namespace {

// Compresses in one call into a buffer of the worst-case size. size goes in as the capacity and
// comes back as the length written, so the buffer is then cut to it.
std::string pack(std::string_view bytes) {
  std::string out(BrotliEncoderMaxCompressedSize(bytes.size()), '\0');
  std::size_t size = out.size();
  EXPECT_TRUE(BrotliEncoderCompress(BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW,
                                    BROTLI_MODE_GENERIC, bytes.size(),
                                    reinterpret_cast<const std::uint8_t*>(bytes.data()), &size,
                                    reinterpret_cast<std::uint8_t*>(out.data())));
  out.resize(size);
  return out;
}

class PageAssetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    big_ = std::string(300000, 'x') + "end";  // larger than one decoder buffer
    packed_ = {pack("<!doctype html>"), pack("console.log(1)"), pack(big_), "not brotli at all"};
    files_ = {{"index.html", packed_[0]},
              {"assets/index.js", packed_[1]},
              {"assets/big.css", packed_[2]},
              {"assets/broken.js", packed_[3]}};
    // The table points into files_, so files_ must not grow or be replaced while the table is in
    // use.
    table_ = embedded::EmbeddedFiles{files_.data(), files_.size()};
  }
  std::string big_;
  std::vector<std::string> packed_;
  std::vector<embedded::EmbeddedFile> files_;
  embedded::EmbeddedFiles table_{nullptr, 0};
};

TEST_F(PageAssetsTest, ServesUnpackedFilesByExactPath) {
  struct Case {
    const char* path;
    const char* bytes;
    const char* mime;
  };
  // Keys have no leading slash, so "/assets/index.js" finds "assets/index.js"; "/" and the empty
  // path both give index.html.
  for (const auto& c :
       {Case{"/index.html", "<!doctype html>", "text/html"},
        Case{"/", "<!doctype html>", "text/html"}, Case{"", "<!doctype html>", "text/html"},
        Case{"/assets/index.js", "console.log(1)", "text/javascript"}}) {
    auto f = load_page_file(table_, c.path);
    ASSERT_TRUE(f.ok()) << c.path;
    EXPECT_EQ(f.value().bytes, c.bytes);
    EXPECT_EQ(f.value().mime_type, c.mime);
  }
  auto big = load_page_file(table_, "/assets/big.css");
  ASSERT_TRUE(big.ok());
  EXPECT_EQ(big.value().bytes, big_);
  EXPECT_EQ(big.value().mime_type, "text/css");
}

TEST_F(PageAssetsTest, RefusesPathsThatAreNotKeys) {
  // Nothing is normalized: letter case, "..", a doubled slash and a query string each make a path
  // miss, and the error repeats it as asked.
  for (const char* p :
       {"/assets/", "/Index.html", "/assets/../index.html", "//index.html", "/index.html?x"}) {
    auto f = load_page_file(table_, p);
    ASSERT_FALSE(f.ok()) << p;
    EXPECT_EQ(f.error(), std::string("not found: ") + p);
  }
  EXPECT_FALSE(load_page_file(embedded::EmbeddedFiles{nullptr, 0}, "/index.html").ok());
}

TEST_F(PageAssetsTest, CorruptOrTruncatedDataIsAnError) {
  EXPECT_FALSE(load_page_file(table_, "/assets/broken.js").ok());
  std::string cut = packed_[2].substr(0, packed_[2].size() / 2);
  EXPECT_FALSE(brotli_decompress(cut).ok());
  // A complete stream followed by extra bytes is refused too, not just one that ends early.
  EXPECT_FALSE(brotli_decompress(packed_[1] + "trailing").ok());
}

TEST(MimeTypes, ByEnding) {
  // Only the last ending counts, so a.js.map is not served as JavaScript.
  for (auto [path, mime] : {std::pair{"a.woff2", "font/woff2"}, std::pair{"a.svg", "image/svg+xml"},
                            std::pair{"a.png", "image/png"}, std::pair{"a.mjs", "text/javascript"},
                            std::pair{"a", "application/octet-stream"},
                            std::pair{"a.js.map", "application/octet-stream"}}) {
    EXPECT_EQ(mime_type_for(path), mime) << path;
  }
}

}  // namespace
}  // namespace korvi::app
