/*
 * Checks how a project's cover is set, read back and removed, and how its bytes become a data URL.
 * The fixture makes a bare project folder, and the pictures to pick from lie in a separate folder
 * beside it. A set goes from the source's ending, through its first bytes, to a single cover file
 * under assets. Tests therefore compare the listing of assets as well as the returned URL, since a
 * leftover cover with another ending could be found before the new one.
 */
#include "project/cover_image.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/temp_home.hpp"

namespace korvi::project {
namespace {

using ::testing::ElementsAre;

// The first bytes of each kind of picture, and a little after them.
const std::string k_jpeg = "\xFF\xD8\xFF\xE0 jpeg";
const std::string k_png = "\x89PNG\r\n\x1a\n png";
// The length is given because the text holds zero bytes: built from the pointer alone, the string
// would end after the fifth byte. The 16 bytes are RIFF, four size bytes, WEBP and the four
// characters of "VP8 ".
const std::string k_webp = std::string("RIFF\x08\0\0\0WEBPVP8 ", 16);

class Cover : public korvi::testing::TempHome {
 protected:
  // Only a project gets a cover: the folder holds a manifest.
  void SetUp() override {
    TempHome::SetUp();
    write_file(book() / "korvi.json", "{}");
  }
  std::filesystem::path book() const { return home() / "book"; }
  std::filesystem::path assets() const { return book() / "assets"; }
  // The default bytes are a JPEG whatever the name says, so a test that cares about the kind of
  // picture must pass its own bytes.
  std::filesystem::path picture(const std::string& name, const std::string& bytes = k_jpeg) const {
    const auto path = home() / "pictures" / name;
    write_file(path, bytes);
    return path;
  }
};

TEST_F(Cover, TheEndingPicksTheFileAndTheBytesTheMimeType) {
  const struct {
    const char* source;
    const std::string& bytes;
    const char* stored;
    const char* mime_type;
  } cases[] = {
      {"Photo.JPG", k_jpeg, "cover.jpg", "image/jpeg"},
      {"art.Jpeg", k_jpeg, "cover.jpeg", "image/jpeg"},
      {"scan.WEBP", k_webp, "cover.webp", "image/webp"},
      {"my.book.png", k_png, "cover.png", "image/png"},
      // A picture saved under another kind's ending is still that picture.
      {"saved-as.jpg", k_png, "cover.jpg", "image/png"},
  };
  for (const auto& c : cases) {
    auto set = set_cover_image(book().string(), picture(c.source, c.bytes).string());
    ASSERT_TRUE(set.ok()) << c.source << ": " << set.error();
    EXPECT_EQ(set->data_url, image_data_url(c.mime_type, c.bytes)) << c.source;
    // The cases share one project, so each set also has to clear the cover before it: after
    // art.Jpeg only cover.jpeg may remain, not the cover.jpg of the first case.
    EXPECT_THAT(names_in(assets()), ElementsAre(c.stored)) << c.source;
    // The outer star opens the result and the arrow opens the optional inside it. Reading the
    // stored file again must give the same URL that the set returned.
    EXPECT_EQ((*get_cover_image(book().string()))->data_url, set->data_url) << c.source;
  }
}

TEST_F(Cover, AFileThatHoldsNoPictureIsRefusedAndTheOldCoverStays) {
  ASSERT_TRUE(set_cover_image(book().string(), picture("old.png", k_png).string()).ok());
  const struct {
    const char* source;
    std::string bytes;
  } cases[] = {
      {"notes.jpg", "Chapter one: it was a dark night."},
      {"empty.png", ""},
      {"animation.webp", "GIF89a a gif is no cover"},
      {"short.webp", "RIFF"},
  };
  // The sources fail in different ways: plain text, no bytes at all, another picture format, and a
  // file that stops after RIFF, before the WEBP mark could be seen.
  for (const auto& c : cases) {
    auto set = set_cover_image(book().string(), picture(c.source, c.bytes).string());
    ASSERT_FALSE(set.ok()) << c.source;
    // The message names the file alone, without the folder it came from.
    EXPECT_EQ(set.error(), "'" + std::string(c.source) + "' is not a JPG, PNG, or WebP image.");
    EXPECT_THAT(names_in(assets()), ElementsAre("cover.png")) << c.source;
    EXPECT_EQ(read_file(assets() / "cover.png"), k_png);
  }
}

TEST_F(Cover, UnsupportedEndingsTouchNothing) {
  ASSERT_TRUE(set_cover_image(book().string(), picture("old.png").string()).ok());
  const struct {
    const char* source;
    const char* error;
  } cases[] = {
      {"picture.gif", "Unsupported image format '.gif'. Use JPG, PNG, or WebP."},
      {"cover", "Unsupported image format '.'. Use JPG, PNG, or WebP."},
      {".png", "Unsupported image format '.'. Use JPG, PNG, or WebP."},
      {"png.", "Unsupported image format '.'. Use JPG, PNG, or WebP."},
  };
  // The last three names have no usable ending: none at all, a leading dot that makes the whole
  // name a stem, and a dot with nothing after it. All three are reported as '.'.
  for (const auto& c : cases) {
    auto set = set_cover_image(book().string(), picture(c.source).string());
    ASSERT_FALSE(set.ok()) << c.source;
    EXPECT_EQ(set.error(), c.error);
  }
  EXPECT_THAT(names_in(assets()), ElementsAre("cover.png"));
}

TEST_F(Cover, ANewCoverReplacesCoversOfEveryEnding) {
  write_file(assets() / "cover.jpg", "old jpg");
  write_file(assets() / "cover.webp", "old webp");
  // The old covers end in jpg and webp while the new one is a png, so simply overwriting the
  // target would leave both of them behind.
  auto set = set_cover_image(book().string(), picture("new.PNG", k_png).string());
  ASSERT_TRUE(set.ok()) << set.error();
  EXPECT_EQ(set->data_url, image_data_url("image/png", k_png));
  EXPECT_THAT(names_in(assets()), ElementsAre("cover.png"));
}

TEST_F(Cover, PickingTheCurrentCoverAgainKeepsIt) {
  ASSERT_TRUE(set_cover_image(book().string(), picture("a.jpg").string()).ok());
  // Source and target are the same file here. Clearing old covers before the copy was taken, or
  // clearing the target after it, would lose the picture.
  auto again = set_cover_image(book().string(), (assets() / "cover.jpg").string());
  ASSERT_TRUE(again.ok()) << again.error();
  EXPECT_EQ(read_file(assets() / "cover.jpg"), k_jpeg);
  EXPECT_THAT(names_in(assets()), ElementsAre("cover.jpg"));
}

TEST_F(Cover, AFailedCopyKeepsTheOldCover) {
  write_file(assets() / "cover.png", "old");
  // The ending is supported, so the call gets as far as the copy and fails there. The old cover
  // has a different ending and must not be cleared before the copy has succeeded.
  auto set = set_cover_image(book().string(), (home() / "missing.jpg").string());
  ASSERT_FALSE(set.ok());
  EXPECT_EQ(set.error(), "Failed to copy cover image: No such file or directory");
  EXPECT_THAT(names_in(assets()), ElementsAre("cover.png"));
  EXPECT_EQ(read_file(assets() / "cover.png"), "old");
}

TEST_F(Cover, AnOldCoverThatCannotBeRemovedFailsTheCall) {
  // A folder named like a cover cannot be removed; were it left, it would
  // stand before the new cover.
  std::filesystem::create_directories(assets() / "cover.jpg" / "inside");
  auto set = set_cover_image(book().string(), picture("new.png").string());
  ASSERT_FALSE(set.ok());
  EXPECT_EQ(set.error(), "Failed to remove cover: Is a directory");
  // cover.png is absent as well: when an old cover cannot be removed, the new one does not take
  // its place.
  EXPECT_THAT(names_in(assets()), ElementsAre("cover.jpg"));
  EXPECT_TRUE(std::filesystem::exists(assets() / "cover.jpg" / "inside"));
}

TEST_F(Cover, TheAssetsFolderIsMadeWhenMissing) {
  write_file(home() / "new" / "book" / "korvi.json", "{}");
  auto made = set_cover_image((home() / "new" / "book").string(), picture("a.webp").string());
  ASSERT_TRUE(made.ok()) << made.error();
  EXPECT_TRUE(std::filesystem::exists(home() / "new" / "book" / "assets" / "cover.webp"));
  write_file(home() / "blocked" / "korvi.json", "{}");
  // An ordinary file named assets stands where the folder should go, so the folder cannot be made.
  write_file(home() / "blocked" / "assets", "");
  auto blocked = set_cover_image((home() / "blocked").string(), picture("a.webp").string());
  ASSERT_FALSE(blocked.ok());
  EXPECT_EQ(blocked.error(), "Failed to create assets dir: Not a directory");
}

TEST_F(Cover, GetAnswersTheFirstCoverInOrder) {
  auto none = get_cover_image(book().string());
  ASSERT_TRUE(none.ok());
  // Having no cover is a successful answer with an empty optional, not an error.
  EXPECT_FALSE(none->has_value());

  write_file(assets() / "cover.webp", "webp");
  write_file(assets() / "cover.png", "png");
  auto got = get_cover_image(book().string());
  ASSERT_TRUE(got.ok());
  ASSERT_TRUE(got->has_value());
  // The stored bytes are just the letters "png", with no picture signature, so the type in the URL
  // agrees with the ending. Three bytes fill one group of four characters and need no padding.
  EXPECT_EQ((*got)->data_url, "data:image/png;base64,cG5n");

  std::filesystem::remove(assets() / "cover.png");
  EXPECT_EQ((*get_cover_image(book().string()))->data_url, "data:image/webp;base64,d2VicA==");

  // cover.webp is still there and readable, but jpeg comes before it in the order. The failure to
  // read the earlier name is reported instead of passing on to the next one.
  std::filesystem::create_directories(assets() / "cover.jpeg");
  auto unreadable = get_cover_image(book().string());
  ASSERT_FALSE(unreadable.ok());
  EXPECT_EQ(unreadable.error(), "Failed to read cover: Is a directory");
}

TEST_F(Cover, RemoveDeletesEveryCoverFileAndNothingElse) {
  EXPECT_TRUE(remove_cover_image(book().string()).ok());  // no assets folder at all
  write_file(assets() / "cover.png", "png");
  write_file(assets() / "cover.webp", "webp");
  write_file(assets() / "cover.gif", "gif");
  ASSERT_TRUE(remove_cover_image(book().string()).ok());
  // cover.gif is not one of the supported endings, so it does not count as a cover and stays.
  EXPECT_THAT(names_in(assets()), ElementsAre("cover.gif"));

  std::filesystem::create_directories(assets() / "cover.jpeg");
  write_file(assets() / "cover.png", "png");
  auto removed = remove_cover_image(book().string());
  ASSERT_FALSE(removed.ok());
  EXPECT_EQ(removed.error(), "Failed to remove cover: Is a directory");
  EXPECT_TRUE(
      std::filesystem::exists(assets() / "cover.png"));  // the names after it are left alone
}

TEST(CoverDataUrl, IsStandardPaddedBase64) {
  // Every byte value occurs once, which catches a signed char being widened wrongly for values
  // from 128 up.
  const std::string all_bytes = [] {
    std::string s;
    for (int i = 0; i < 256; ++i) s += static_cast<char>(i);
    return s;
  }();
  const std::string url = image_data_url("image/png", all_bytes);
  EXPECT_EQ(url.substr(0, 22), "data:image/png;base64,");
  // The prefix has 22 characters. The 256 bytes make 85 full groups of three and one byte over, so
  // 86 groups of four characters, which is 344.
  EXPECT_EQ(url.size(), 22u + 344u);
  EXPECT_EQ(url.substr(22, 8), "AAECAwQF");
  // Bytes 252 to 254 give "/P3+", covering both special characters of the standard alphabet, and
  // the lone byte 255 gives "/w==" with two padding signs.
  EXPECT_EQ(url.substr(url.size() - 8), "/P3+/w==");
  EXPECT_EQ(image_data_url("image/jpeg", "ab"), "data:image/jpeg;base64,YWI=");
}

}  // namespace
}  // namespace korvi::project
