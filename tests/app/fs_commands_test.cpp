/*
 * Runs the file plugin's commands against a real temporary folder tree and checks both the answers
 * and what is left on disk. The fixture puts a home folder, which the scope allows, beside an
 * outside folder, which it does not, with a link leading from one to the other. run() sends a
 * command through the plugin and turns its Answer into a Result, so tests compare values or exact
 * error texts. write_file_whole is also tested directly, without the plugin.
 */
#include "app/plugins/fs_commands.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "base/json_text.hpp"
#include "commands/answer.hpp"
#include "fake_shell.hpp"

namespace korvi::app {
namespace {

namespace fs = std::filesystem;

// Gives each test its own folder tree, scope and plugin. scopes_ points into list_, so list_ must
// not be rebuilt or changed once SetUp has run.
class FsCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/korvi-fs-XXXXXX";
    root_ = mkdtemp(tmpl);
    home_ = root_ / "home";
    fs::create_directories(home_ / "Documents");
    fs::create_directories(root_ / "outside");
    std::ofstream(root_ / "outside" / "secret.txt") << "secret";
    // A path through this link looks as if it lies under home but resolves outside it; the scope
    // tests depend on that difference.
    fs::create_directory_symlink(root_ / "outside", home_ / "link");
    folders_ = config::UserFolders{home_, home_ / "Documents", {}};
    list_ = config::build_permission_list();
    scopes_ = {&list_.scopes.at(1)};
  }
  void TearDown() override { fs::remove_all(root_); }

  // Runs the plugin's row for `command` as the router would, with the
  // test's scopes and folders; the answer read back as a value or an error.
  Result<json::Value> run(std::string_view command, json::Value args) {
    config::Grant grant{scopes_};
    const std::string full = "plugin:fs|" + std::string(command);
    commands::Answer answer;
    plugin_.handle(PluginCall{full, command, args, "main", grant, shell_, {}},
                   [&](commands::Answer a) { answer = std::move(a); });
    // Success and failure both arrive as JSON. An error that is a JSON string is unquoted, so
    // tests can compare plain text; an error of another kind keeps its JSON form.
    auto value = json::parse_json(answer.json);
    if (!value.ok()) return fail("unreadable answer: " + answer.json);
    if (answer.ok) return value;
    return fail(value->is_string() ? value->as_string() : answer.json);
  }
  static json::Value obj(std::initializer_list<std::pair<const char*, json::Value>> members) {
    json::Value v = json::Value::object();
    for (auto& [k, m] : members) v[k] = m;
    return v;
  }
  std::string p(const fs::path& path) const { return path.string(); }
  // Reads straight from disk, bypassing the plugin, so that a write is not checked only by the
  // plugin's own read.
  static std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  fs::path root_, home_;
  config::UserFolders folders_;
  config::PermissionList list_;
  std::vector<const config::FsScope*> scopes_;
  testing::FakeShell shell_;
  // The plugin is built before SetUp fills folders_, so it gets a callback that reads them when
  // called rather than a copy that would be empty.
  Plugin plugin_ = fs_plugin_with([this] { return folders_; });
};

TEST_F(FsCommandsTest, ReadsAndWritesInsideTheScope) {
  fs::path file = home_ / "Documents" / "a.txt";
  ASSERT_TRUE(run("write_text_file", obj({{"path", p(file)}, {"data", "héllo"}})).ok());
  EXPECT_EQ(read(file), "héllo");
  EXPECT_EQ(run("read_text_file", obj({{"path", p(file)}})).value(), json::Value("héllo"));
  // Includes a zero byte, and 255, which never occurs in UTF-8: read_file must return the bytes as
  // they are, while read_text_file must refuse the same file.
  json::Array bytes{json::Value(0), json::Value(255), json::Value(10)};
  ASSERT_TRUE(run("write_file", obj({{"path", p(file)}, {"data", json::Value(bytes)}})).ok());
  EXPECT_EQ(run("read_file", obj({{"path", p(file)}})).value(), json::Value(bytes));
  EXPECT_EQ(run("read_text_file", obj({{"path", p(file)}})).error(),
            "file is not valid UTF-8: " + p(file));
  EXPECT_EQ(run("exists", obj({{"path", p(file)}})).value(), json::Value(true));
  // A missing file inside the scope is the answer false, not an error; a path outside the scope is
  // an error.
  EXPECT_EQ(run("exists", obj({{"path", p(home_ / "none")}})).value(), json::Value(false));
  auto st = run("stat", obj({{"path", p(file)}}));
  ASSERT_TRUE(st.ok());
  // The three bytes replaced the earlier text, which took six because é is two bytes in UTF-8; a
  // write that did not truncate would still show 6.
  EXPECT_EQ(*st.value().find("size"), json::Value(3));
  EXPECT_EQ(*st.value().find("isFile"), json::Value(true));
}

TEST_F(FsCommandsTest, FoldersRenameCopyRemove) {
  fs::path dir = home_ / "Documents" / "x" / "y";
  EXPECT_FALSE(run("mkdir", obj({{"path", p(dir)}})).ok()) << "parent missing without recursive";
  ASSERT_TRUE(run("mkdir", obj({{"path", p(dir)}, {"options", obj({{"recursive", true}})}})).ok());
  ASSERT_TRUE(run("write_text_file", obj({{"path", p(dir / "f.txt")}, {"data", "1"}})).ok());
  ASSERT_TRUE(
      run("copy_file", obj({{"fromPath", p(dir / "f.txt")}, {"toPath", p(dir / "g.txt")}})).ok());
  ASSERT_TRUE(
      run("rename", obj({{"oldPath", p(dir / "g.txt")}, {"newPath", p(dir / "h.txt")}})).ok());
  // g.txt was copied from f.txt and then renamed to h.txt, so f.txt and h.txt remain.
  auto listing = run("read_dir", obj({{"path", p(dir)}}));
  ASSERT_TRUE(listing.ok());
  std::vector<std::string> names;
  for (const auto& e : listing.value().as_array()) names.push_back(*e.find_string("name"));
  // Directory order is unspecified, so the names are sorted before comparing.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"f.txt", "h.txt"}));
  EXPECT_FALSE(run("remove", obj({{"path", p(home_ / "Documents" / "x")}})).ok()) << "not empty";
  ASSERT_TRUE(run("remove", obj({{"path", p(home_ / "Documents" / "x")},
                                 {"options", obj({{"recursive", true}})}}))
                  .ok());
  EXPECT_FALSE(fs::exists(home_ / "Documents" / "x"));
}

TEST_F(FsCommandsTest, NothingOutsideTheScopeIsReadOrWritten) {
  // refused is the path the error has to name, which for a command with two paths is the one that
  // broke the scope.
  struct Case {
    const char* command;
    json::Value args;
    std::string refused;
  };
  std::string secret = p(root_ / "outside" / "secret.txt");
  std::string via_link = p(home_ / "link" / "secret.txt");
  // Climbs from Documents to home and on to the root, then down into outside: the same secret
  // file, though the text begins with the home path.
  std::string climbing = p(home_ / "Documents" / ".." / ".." / "outside" / "secret.txt");
  // copy_file has only its source out of scope and rename only its target, so both ends of a
  // two-path command are covered. The last case shows that home itself cannot be removed, although
  // files in it can.
  const Case cases[] = {
      {"read_text_file", obj({{"path", secret}}), secret},
      {"read_file", obj({{"path", via_link}}), via_link},
      {"write_text_file", obj({{"path", via_link}, {"data", "overwritten"}}), via_link},
      {"remove", obj({{"path", climbing}}), climbing},
      {"copy_file", obj({{"fromPath", via_link}, {"toPath", p(home_ / "copy.txt")}}), via_link},
      {"rename",
       obj({{"oldPath", p(home_ / "Documents")}, {"newPath", p(root_ / "outside" / "d")}}),
       p(root_ / "outside" / "d")},
      {"mkdir", obj({{"path", p(home_ / "link" / "new")}}), p(home_ / "link" / "new")},
      {"exists", obj({{"path", "relative/path"}}), "relative/path"},
      {"remove", obj({{"path", p(home_)}, {"options", obj({{"recursive", true}})}}), p(home_)},
  };
  for (const auto& c : cases) {
    auto r = run(c.command, c.args);
    ASSERT_FALSE(r.ok()) << c.command << " " << json::json_to_compact_string(c.args);
    // The error repeats the path as it was sent, not what a link or ".." resolves to, so the real
    // location is not given away.
    EXPECT_EQ(r.error(), "forbidden path: " + c.refused) << c.command;
  }
  // An error alone is not enough: the commands must also have left the disk as it was.
  EXPECT_EQ(read(root_ / "outside" / "secret.txt"), "secret");
  EXPECT_TRUE(fs::exists(home_ / "Documents"));
  EXPECT_FALSE(fs::exists(home_ / "copy.txt"));
}

TEST_F(FsCommandsTest, UnknownAndHandleCommandsAreNotFound) {
  for (const char* c : {"open", "write", "truncate", "watch"}) {
    EXPECT_EQ(run(c, obj({{"path", p(home_ / "a")}})).error(),
              std::string("Command plugin:fs|") + c + " not found");
  }
  EXPECT_FALSE(run("read_file", obj({})).ok());
  // 256 is one more than a byte holds. The check below for home/a shows that the data is refused
  // before a file is created.
  EXPECT_FALSE(run("write_file", obj({{"path", p(home_ / "a")},
                                      {"data", json::Value(json::Array{json::Value(256)})}}))
                   .ok());
  EXPECT_FALSE(fs::exists(home_ / "a"));
}

TEST(WriteFileWhole, ReplacesTheFileAndLeavesNoTemporaryFile) {
  char tmpl[] = "/tmp/korvi-write-XXXXXX";
  fs::path dir = mkdtemp(tmpl);
  fs::path file = dir / "f.json";
  ASSERT_TRUE(write_file_whole(file, "old").ok());
  ASSERT_TRUE(write_file_whole(file, "new content").ok());
  std::ifstream in(file);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(text, "new content");
  // Counts the folder's entries: a leftover temporary file would make it 2.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), 1);
  // A missing parent folder is a failure; it is not created on the way.
  EXPECT_FALSE(write_file_whole(dir / "missing" / "f.json", "x").ok());
  fs::remove_all(dir);
}

}  // namespace
}  // namespace korvi::app

namespace korvi::app {
namespace {

// The plugin's reads, writes and copies go through the file module: only
// regular files, read-only files kept, and the plugin's own prefixes.
TEST_F(FsCommandsTest, FileModuleRefusalsKeepThePluginsPrefixes) {
  const fs::path docs = home_ / "Documents";
  const fs::path fifo = docs / "pipe";
  // Opening a pipe for reading normally blocks until a writer appears, so a plugin that opened it
  // without checking its kind would hang the test.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path locked = docs / "locked.txt";
  std::ofstream(locked) << "kept";
  // Renaming a new file over this one needs write permission on the folder only, so the mode would
  // not protect the content by itself; the refusal has to be explicit.
  fs::permissions(locked, static_cast<fs::perms>(0444));
  std::ofstream(docs / "a.txt") << "text";
  // A failed copy names its source in the error even when the target is the cause, as in the last
  // case.
  const struct {
    const char* label;
    std::string command;
    json::Value args;
    std::string error;
  } cases[] = {
      {"read a pipe", "read_file", obj({{"path", p(fifo)}}),
       "failed to open file " + p(fifo) + ": not a regular file"},
      {"read text of a pipe", "read_text_file", obj({{"path", p(fifo)}}),
       "failed to open file " + p(fifo) + ": not a regular file"},
      {"copy a pipe", "copy_file", obj({{"fromPath", p(fifo)}, {"toPath", p(docs / "copy")}}),
       "failed to copy " + p(fifo) + ": not a regular file"},
      {"write a read-only file", "write_text_file", obj({{"path", p(locked)}, {"data", "new"}}),
       "failed to write file " + p(locked) + ": the file is read-only"},
      {"copy onto a read-only file", "copy_file",
       obj({{"fromPath", p(docs / "a.txt")}, {"toPath", p(locked)}}),
       "failed to copy " + p(docs / "a.txt") + ": the file is read-only"},
  };
  for (const auto& c : cases) {
    auto r = run(c.command, c.args);
    ASSERT_FALSE(r.ok()) << c.label;
    EXPECT_EQ(r.error(), c.error) << c.label;
  }
  EXPECT_EQ(read(locked), "kept");
  // The refused copy of the pipe must not leave an empty target behind.
  EXPECT_FALSE(fs::exists(docs / "copy"));

  // A copy goes whole or not at all, and keeps nothing but the one file.
  ASSERT_TRUE(
      run("copy_file", obj({{"fromPath", p(docs / "a.txt")}, {"toPath", p(docs / "b.txt")}})).ok());
  EXPECT_EQ(read(docs / "b.txt"), "text");
}

}  // namespace
}  // namespace korvi::app
