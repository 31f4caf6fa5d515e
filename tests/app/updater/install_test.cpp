#include "app/updater/install.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "base/files.hpp"
#include "minisign_fixture.hpp"

namespace korvi::app::updater {
namespace {

namespace fs = std::filesystem;
using testing::base64;
using testing::TestKey;

std::string b64(const std::string& s) {
  return base64(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
}

class Install : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("korvi-install-" + std::to_string(getpid()));
    fs::create_directories(dir_);
    exe_ = dir_ / "korvi";
    std::ofstream(exe_) << "old program";
    fs::permissions(exe_, fs::perms::owner_all);
  }
  void TearDown() override {
    fs::permissions(dir_, fs::perms::owner_all);
    fs::remove_all(dir_);
  }
  std::string current() { return read_file_bytes(exe_).value(); }

  fs::path dir_, exe_;
  TestKey key_;
};

TEST_F(Install, AVerifiedDownloadReplacesTheProgramKeepingItRunnable) {
  const std::string update = "new program";
  ASSERT_TRUE(
      install_verified(exe_, update, b64(key_.sign(update)), b64(key_.public_key_file())).ok());
  EXPECT_EQ(current(), update);
  EXPECT_NE(fs::status(exe_).permissions() & fs::perms::owner_exec, fs::perms::none);
}

TEST_F(Install, NothingUnverifiedIsWritten) {
  const std::string update = "new program";
  const TestKey other;
  struct Case {
    const char* name;
    std::string signature;
    std::string key;
  };
  for (const Case& c : std::vector<Case>{
           {"bad signature", b64(key_.sign("something else")), b64(key_.public_key_file())},
           {"wrong key id", b64(other.sign(update)), b64(key_.public_key_file())},
           {"no key in the build", b64(key_.sign(update)), ""},
           {"signature not base64", "***", b64(key_.public_key_file())}}) {
    EXPECT_FALSE(install_verified(exe_, update, c.signature, c.key).ok()) << c.name;
    EXPECT_EQ(current(), "old program") << c.name;
  }
}

TEST_F(Install, AProgramInAFolderTheUserCannotWriteIsLeftToThePackageManager) {
  if (geteuid() == 0) GTEST_SKIP() << "root may write everywhere";
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
  const std::string update = "new program";
  Status s = install_verified(exe_, update, b64(key_.sign(update)), b64(key_.public_key_file()));
  ASSERT_FALSE(s.ok());
  EXPECT_EQ(s.error(), kManagedBySystem);
  EXPECT_EQ(current(), "old program");
}

}  // namespace
}  // namespace korvi::app::updater
