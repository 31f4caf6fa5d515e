// show_in_folder against a stand-in file manager on a private session bus,
// and its fallback, xdg-open, replaced by a script that notes its arguments.
#include <gio/gio.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "commands/file_manager.hpp"
#include "commands/show_in_folder.hpp"
#include "commands/support/call.hpp"
#include "commands/support/private_bus.hpp"
#include "support/temp_home.hpp"

namespace korvi::commands {
namespace {

namespace fs = std::filesystem;
using korvi::testing::ScopedEnv;
using korvi::testing::TempDir;

// The local path that a file:// URI names.
std::string path_of_uri(const std::string& uri) {
  // GLib returns a newly allocated string, or null when the text is no file URI; that case ends as
  // "", which matches no expected path.
  gchar* path = g_filename_from_uri(uri.c_str(), nullptr, nullptr);
  std::string out = path ? path : "";
  g_free(path);
  return out;
}

// The temporary stream closes at the end of the statement, so the file is complete on return. The
// parent folder must exist already.
void touch(const fs::path& p) { std::ofstream(p) << "x"; }

// Member order matters: both ScopedEnv members build their values from dir_, so dir_ comes first
// and is destroyed last.
class ShowInFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    files_ = dir_.path() / "files";
    fs::create_directories(files_);
    bin_ = dir_.path() / "bin";
    fs::create_directories(bin_);
    record_ = dir_.path() / "xdg-open-args";
  }

  // Puts a stand-in xdg-open first on PATH (and nothing else there).
  void install_fake_xdg_open() {
    fs::path script = bin_ / "xdg-open";
    // The script writes the argument count and then each argument to a .tmp file, and renames it
    // when finished, so a reader that waits for the record never finds half of it. mv is given by
    // full path because PATH holds nothing but bin_.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << record_.string()
                          << ".tmp' && /bin/mv '" << record_.string() << ".tmp' '"
                          << record_.string() << "'\n";
    // Adds the execute permission, without which the script could not be started.
    fs::permissions(script, fs::perms::owner_all);
  }

  // The lines the stand-in wrote: the number of arguments, then each one.
  std::vector<std::string> wait_for_xdg_open_args() {
    // Polls for up to 3000 times 10 ms, about 30 seconds. After that the lines come back empty and
    // the caller's size check fails.
    for (int i = 0; i < 3000 && !fs::exists(record_); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(record_);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  TempDir dir_;
  fs::path files_, bin_, record_;
  // Spells out the bin folder because bin_ is still empty when members are initialised; SetUp
  // fills it later.
  ScopedEnv path_env_{"PATH", (dir_.path() / "bin").string()};
  // No test may reach the desktop's real file manager: by default the bus is
  // one that does not exist; tests that want a bus start their own.
  ScopedEnv bus_env_{"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (dir_.path() / "no-bus").string()};
};

TEST_F(ShowInFolder, NothingAtThePathIsFileNotFound) {
  // The link itself exists but its target is never created, so a check that does not follow links
  // would accept it.
  fs::create_symlink(files_ / "gone", files_ / "dangling");
  const std::string missing = (files_ / "no such.epub").string();
  struct Case {
    std::string path, text;
  };
  // The error repeats the path just as it was given, without making a relative one absolute.
  const Case cases[] = {
      {missing, "File not found: " + missing},
      {"", "File not found: "},
      {"relative/missing.pdf", "File not found: relative/missing.pdf"},
      {(files_ / "dangling").string(), "File not found: " + (files_ / "dangling").string()},
  };
  touch(files_ / "real.epub");
  // A NUL byte would otherwise cut the name down to an existing file.
  const std::string cut = (files_ / "real.epub").string() + std::string("\0.txt", 5);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    Status s = show_in_folder(c.path);
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error(), c.text);
  }
  Status with_nul = show_in_folder(cut);
  ASSERT_FALSE(with_nul.ok());
  EXPECT_EQ(with_nul.error(), "File not found: " + cut);
  EXPECT_FALSE(fs::exists(record_)) << "nothing may be started for a missing path";
}

TEST_F(ShowInFolder, AsksTheFileManagerOnTheBusToShowTheItem) {
  testing::PrivateBus bus;
  ASSERT_TRUE(bus.started()) << "dbus-daemon did not start";
  // Replaces the fixture's dead bus address for this test. It must be set before show_in_folder
  // looks for the session bus.
  ScopedEnv bus_env("DBUS_SESSION_BUS_ADDRESS", bus.address());
  testing::FakeFileManager manager(bus.address());
  ASSERT_TRUE(manager.ready());

  // Names that a shell or an option parser would misread stay one item.
  const fs::path awkward = files_ / "-rf My Book; $(rm -x) 'quoted' #1 – é.epub";
  touch(awkward);
  fs::create_directories(files_ / "exports");
  struct Case {
    std::string given;
    std::string shown;  // the absolute path the file manager must get
  };
  // The second path resolves its dots, so files/./exports/../exports becomes files/exports; the
  // third loses its trailing slash.
  const Case cases[] = {
      {awkward.string(), awkward.string()},
      {(files_ / "." / "exports" / ".." / "exports").string(), (files_ / "exports").string()},
      {(files_ / "exports").string() + "/", (files_ / "exports").string()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    Status s = show_in_folder(c.given);
    ASSERT_TRUE(s.ok()) << s.error();
    auto calls = manager.calls();
    ASSERT_FALSE(calls.empty());
    // Calls accumulate over the cases, so the last one belongs to this path, and it must carry
    // exactly one URI.
    ASSERT_EQ(calls.back().size(), 1u);
    // rfind from position 0 is a test for a prefix. The third slash begins the absolute path after
    // an empty host.
    EXPECT_EQ(calls.back()[0].rfind("file:///", 0), 0u) << calls.back()[0];
    EXPECT_EQ(path_of_uri(calls.back()[0]), c.shown);
  }
  EXPECT_FALSE(fs::exists(record_)) << "xdg-open must not run when the file manager answered";
}

TEST_F(ShowInFolder, ThroughTheCommandTable) {
  testing::PrivateBus bus;
  ASSERT_TRUE(bus.started());
  ScopedEnv bus_env("DBUS_SESSION_BUS_ADDRESS", bus.address());
  testing::FakeFileManager manager(bus.address());
  ASSERT_TRUE(manager.ready());
  touch(files_ / "book.pdf");
  auto outcome =
      testing::call("show_in_folder", "{\"path\":\"" + (files_ / "book.pdf").string() + "\"}");
  EXPECT_TRUE(outcome.answer.ok);
  // A command with nothing to return answers JSON null.
  EXPECT_EQ(outcome.answer.json, "null");
  ASSERT_EQ(manager.calls().size(), 1u);
  EXPECT_EQ(path_of_uri(manager.calls()[0][0]), (files_ / "book.pdf").string());
  auto missing = testing::call("show_in_folder", R"({"path":"/no/such/book.pdf"})");
  EXPECT_EQ(testing::error_text(missing.answer), "File not found: /no/such/book.pdf");
}

// The fallback can only open the containing folder, and it must work both when the bus has no file
// manager and when there is no bus.
TEST_F(ShowInFolder, WithoutAFileManagerOpensTheFolderWithXdgOpen) {
  install_fake_xdg_open();
  const fs::path book = files_ / "-n My Book.epub";
  touch(book);
  struct Bus {
    const char* what;
    bool private_bus;
  };
  for (bool private_bus : {true, false}) {
    SCOPED_TRACE(private_bus ? "bus without a file manager" : "no bus at all");
    // A record from the previous round would end the wait at once and show old arguments.
    fs::remove(record_);
    // Declared outside the if so that the bus stays up until the round ends.
    std::optional<testing::PrivateBus> bus;
    if (private_bus) {
      bus.emplace();
      ASSERT_TRUE(bus->started());
    }
    ScopedEnv bus_env(
        "DBUS_SESSION_BUS_ADDRESS",
        private_bus ? bus->address() : "unix:path=" + (dir_.path() / "no-bus").string());
    Status s = show_in_folder(book.string());
    ASSERT_TRUE(s.ok()) << s.error();
    // The script may still be running when show_in_folder returns, hence the wait.
    auto args = wait_for_xdg_open_args();
    // One line for the count and one for the single argument; a path split at its spaces would
    // give more.
    ASSERT_EQ(args.size(), 2u);
    EXPECT_EQ(args[0], "1") << "xdg-open must get exactly one argument";
    EXPECT_EQ(args[1].rfind("file:///", 0), 0u) << args[1];
    EXPECT_EQ(path_of_uri(args[1]), files_.string());
  }
}

TEST_F(ShowInFolder, NeitherFileManagerNorXdgOpenIsAClearError) {
  touch(files_ / "book.epub");
  ScopedEnv bus_env("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (dir_.path() / "no-bus").string());
  Status s = show_in_folder((files_ / "book.epub").string());
  ASSERT_FALSE(s.ok());
  EXPECT_EQ(s.error().rfind("Failed to open file manager: ", 0), 0u) << s.error();
  EXPECT_NE(s.error().find("xdg-open"), std::string::npos) << s.error();
}

TEST(FileManagerPieces, XdgOpenGetsTheUriAsItsOnlyArgument) {
  const std::vector<std::string> expected = {"xdg-open", "file:///tmp/-x"};
  EXPECT_EQ(xdg_open_argv("file:///tmp/-x"), expected);
  // The space becomes %20, the percent sign %25 and é its two UTF-8 bytes; the slashes stay.
  auto uri = file_uri("/tmp/a b%/é");
  ASSERT_TRUE(uri.ok());
  EXPECT_EQ(uri.value(), "file:///tmp/a%20b%25/%C3%A9");
  EXPECT_FALSE(file_uri("relative").ok());
}

}  // namespace
}  // namespace korvi::commands
