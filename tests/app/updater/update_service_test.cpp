// The updater against a local HTTPS update service on 127.0.0.1 with a
// certificate made for the test and valid for 127.0.0.1 only: what one GET
// takes and refuses, what a check answers for each kind of reply, and a whole
// update through the plugin with its progress messages on the page's channel.
#include <glib.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>

#include "../fake_shell.hpp"
#include "app/plugins/plugins.hpp"
#include "app/shell/main_thread_queue.hpp"
#include "app/updater/update_fetch.hpp"
#include "app/updater/update_flow.hpp"
#include "base/files.hpp"
#include "base/json_text.hpp"
#include "minisign_fixture.hpp"
#include "support/fake_llm_server.hpp"

namespace korvi::app::updater {
namespace {

namespace fs = std::filesystem;
using korvi::testing::FakeLlmServer;
using korvi::testing::FakeReply;

// A real program of this machine, as a new version would be; started, it
// leaves "restarted" and its arguments in $HOME/restart-marker.
const std::string& new_program() {
  static const std::string bytes = read_file_bytes(KORVI_RESTART_MARKER).value();
  return bytes;
}

std::string b64(std::string_view text) {
  return testing::base64(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

// Serves the replies that a test puts under each path; any other path is 404.
class UpdateService : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The service runs in this process and writes on after a refused
    // transfer has hung up; that write must fail, not end the test program.
    signal(SIGPIPE, SIG_IGN);
    dir_ = fs::temp_directory_path() / ("korvi-update-service-" + std::to_string(getpid()));
    fs::create_directories(dir_);
    tls_ = korvi::testing::make_self_signed_certificate(dir_.string(), "IP:127.0.0.1");
    ASSERT_FALSE(tls_.certificate_file.empty()) << "openssl could not make a certificate";
  }
  static void TearDownTestSuite() { fs::remove_all(dir_); }

  void SetUp() override {
    server_ = std::make_unique<FakeLlmServer>(tls_);
    plain_ = std::make_unique<FakeLlmServer>();
    for (FakeLlmServer* s : {server_.get(), plain_.get()}) {
      s->set_handler([this](const korvi::testing::RecordedRequest& r) {
        std::lock_guard lock(mutex_);
        auto it = replies_.find(r.path);
        return it != replies_.end() ? it->second : FakeReply::json(404, "{}");
      });
    }
    exe_ = dir_ / "installed" / "korvi";
    fs::create_directories(exe_.parent_path());
    std::ofstream(exe_) << "old program";
    fs::permissions(exe_, fs::perms::owner_all);
  }

  void serve(const std::string& path, FakeReply reply) {
    std::lock_guard lock(mutex_);
    replies_[path] = std::move(reply);
  }
  static FakeReply redirect(const std::string& to) {
    FakeReply r;
    r.status = 302;
    r.reason = "Found";
    r.headers = {{"Location", to}};
    return r;
  }
  static FakeReply file(std::string bytes) {
    FakeReply r;
    r.headers = {{"Content-Type", "application/octet-stream"}};
    r.body = std::move(bytes);
    return r;
  }
  // The release description offering `version` with `signature` for the
  // download at /korvi-new.
  std::string release(const std::string& version, const std::string& signature) const {
    return R"({"version":")" + version + R"(","notes":"Faster export","pub_date":"2026-12-01",)" +
           R"("platforms":{")" + platform_key() + R"(":{"url":")" + server_->base_url() +
           R"(/korvi-new","signature":")" + signature + R"("}}})";
  }
  std::string check_path() const { return fill_endpoint(kCheckPath, "0.3.5"); }
  net::HttpsOptions request(const std::string& host, const std::string& path,
                            bool trust = true) const {
    return update_request("https://" + host + ":" + std::to_string(server_->port()) + path, 100'000,
                          trust ? tls_.certificate_file : std::string());
  }

  config::UpdaterSettings settings() const {
    config::UpdaterSettings s;
    s.endpoints = {server_->base_url() + std::string(kCheckPath)};
    s.pubkey = b64(key_.public_key_file());
    s.ca_file = tls_.certificate_file;
    return s;
  }

  static constexpr std::string_view kCheckPath =
      "/api/update/{{target}}/{{arch}}/{{current_version}}";
  static inline fs::path dir_;
  static inline FakeLlmServer::Tls tls_;
  std::unique_ptr<FakeLlmServer> server_, plain_;
  std::mutex mutex_;
  std::map<std::string, FakeReply> replies_;
  fs::path exe_;
  testing::TestKey key_;
};

TEST_F(UpdateService, FetchesFromATrustedServer) {
  const std::string release_text = R"({"version":"9.9.9"})";
  serve("/release.json", FakeReply::json(200, release_text));
  std::size_t chunks = 0;
  std::optional<std::uint64_t> announced;
  net::HttpsOptions r = request("127.0.0.1", "/release.json");
  r.on_start = [&](std::optional<std::uint64_t> length) { announced = length; };
  r.on_chunk = [&](std::size_t n) { chunks += n; };
  auto answer = fetch_for_update(r);
  ASSERT_TRUE(answer.ok()) << answer.error();
  EXPECT_EQ(answer.value().status, 200);
  EXPECT_EQ(answer.value().body, release_text);
  EXPECT_EQ(announced, release_text.size());
  EXPECT_EQ(chunks, release_text.size());
}

TEST_F(UpdateService, RefusesWhatItMustNotTake) {
  serve("/release.json", FakeReply::json(200, R"({"version":"9.9.9"})"));
  serve("/big.bin", file(std::string(200'000, 'x')));
  struct Case {
    const char* name;
    net::HttpsOptions request;
    const char* error;
  };
  net::HttpsOptions plain = request("127.0.0.1", "/release.json");
  plain.url = plain_->base_url() + "/release.json";
  for (const Case& c : std::vector<Case>{
           {"an untrusted certificate", request("127.0.0.1", "/release.json", false),
            "could not be reached"},
           {"another host name", request("localhost", "/release.json"), "could not be reached"},
           {"more than the cap", request("127.0.0.1", "/big.bin"), "more than allowed"},
           {"plain http", plain, "only fetched over https"}}) {
    auto answer = fetch_for_update(c.request);
    ASSERT_FALSE(answer.ok()) << c.name;
    EXPECT_NE(answer.error().find(c.error), std::string::npos) << c.name << ": " << answer.error();
  }
  EXPECT_EQ(plain_->request_count(), 0u);
}

TEST(UpdateCheck, WithoutAServiceNoConnectionIsMade) {
  config::UpdaterSettings none_set;
  none_set.ca_file = "/nonexistent-ca.pem";
  auto none = check_for_update(none_set, "0.3.5");
  ASSERT_TRUE(none.ok());
  EXPECT_FALSE(none.value().has_value());
  EXPECT_EQ(
      fill_endpoint("https://u.example/api/update/{{target}}/{{arch}}/{{current_version}}", "0.3.5")
          .rfind("https://u.example/api/update/linux/", 0),
      0u);
}

TEST_F(UpdateService, ACheckOffersOnlyANewerVersionReachedOverHttps) {
  const std::string signed_new = b64(key_.sign(new_program()));
  struct Case {
    const char* name;
    FakeReply reply;
    const char* offered;  // the version offered, "" for none
    const char* error;    // part of the error text, nullptr for success
  };
  FakeReply no_content = FakeReply::json(204, "");
  no_content.reason = "No Content";
  no_content.headers = {};
  const std::vector<Case> cases = {
      {"204: no update", no_content, "", nullptr},
      {"an older version", FakeReply::json(200, release("0.3.4", signed_new)), "", nullptr},
      {"the same version", FakeReply::json(200, release("0.3.5", signed_new)), "", nullptr},
      {"a newer version", FakeReply::json(200, release("0.3.6", signed_new)), "0.3.6", nullptr},
      // Once refused as "invalid version".
      {"a pre-release of the next version",
       FakeReply::json(200, release("0.3.6-beta.1", signed_new)), "0.3.6-beta.1", nullptr},
      {"a pre-release of this version", FakeReply::json(200, release("0.3.5-rc.1", signed_new)), "",
       nullptr},
      {"a redirect to https", redirect(server_->base_url() + "/moved"), "0.4.0", nullptr},
      {"a redirect to plain http", redirect(plain_->base_url() + "/moved"), "",
       "could not be reached"},
      {"a server error", FakeReply::json(500, "{}"), "", "status 500"},
  };
  serve("/moved", FakeReply::json(200, release("0.4.0", signed_new)));
  for (const Case& c : cases) {
    serve(check_path(), c.reply);
    auto found = check_for_update(settings(), "0.3.5");
    if (c.error) {
      ASSERT_FALSE(found.ok()) << c.name;
      EXPECT_NE(found.error().find(c.error), std::string::npos) << c.name << ": " << found.error();
      continue;
    }
    ASSERT_TRUE(found.ok()) << c.name << ": " << found.error();
    EXPECT_EQ(found.value() ? found.value()->version : "", c.offered) << c.name;
  }
  EXPECT_EQ(plain_->request_count(), 0u) << "nothing is fetched over plain http";

  config::UpdaterSettings plain = settings();
  plain.endpoints = {plain_->base_url() + std::string(kCheckPath)};
  auto refused = check_for_update(plain, "0.3.5");
  ASSERT_FALSE(refused.ok());
  EXPECT_NE(refused.error().find("only fetched over https"), std::string::npos) << refused.error();
}

// Drives the updater plugin as the page does: a check, then the download with
// a channel. Channel messages and the answer both come through the main
// thread's queue, as in the shell, and are logged in the order they arrive.
// The plugin hands its answer to the reply once, from the worker, and the
// reply alone takes it to the main thread, as the shell's reply does.
class UpdatePlugin : public UpdateService {
 protected:
  void SetUp() override {
    UpdateService::SetUp();
    shell_.mutable_context().config.updater = settings();
    shell_.set_executable(exe_);
  }
  commands::Answer call(std::string_view command, const std::string& args) {
    auto parsed = json::parse_json(args);
    EXPECT_TRUE(parsed.ok()) << args;
    config::Grant grant;
    std::string full = "plugin:updater|" + std::string(command);
    std::optional<commands::Answer> out;
    bool returned = false;
    ChannelSink sink = [this](std::uint64_t channel, const std::string& payload) {
      post_to_main_thread(
          [this, channel, payload] { log_.push_back(std::to_string(channel) + " " + payload); });
    };
    updater_plugin().handle(PluginCall{full, command, parsed.value(), "main", grant, shell_, sink},
                            [this, &out, &returned](commands::Answer a) {
                              ++answers_;
                              // Only the main thread reads `returned`.
                              if (std::this_thread::get_id() == main_thread_ && returned)
                                answered_late_on_main_ = true;
                              post_to_main_thread([this, &out, a] {
                                log_.push_back("answer");
                                out = a;
                              });
                            });
    returned = true;
    while (!out) g_main_context_iteration(nullptr, TRUE);
    EXPECT_EQ(answers_.exchange(0), 1) << command << " is answered once";
    // An answer on the main thread comes at once, before any network; a
    // later one comes straight from the work, not from a post of its own.
    EXPECT_FALSE(answered_late_on_main_.exchange(false)) << command << " is posted twice";
    return *out;
  }
  // The offer's resource id.
  std::uint64_t offered(const std::string& version, const std::string& signature) {
    serve(check_path(), FakeReply::json(200, release(version, signature)));
    commands::Answer a = call("check", "{}");
    EXPECT_TRUE(a.ok) << a.json;
    auto v = json::parse_json(a.json);
    const json::Value* rid = v.ok() ? v.value().find("rid") : nullptr;
    EXPECT_TRUE(rid && rid->is_u64()) << a.json;
    return rid && rid->is_u64() ? rid->as_u64() : 0;
  }

  korvi::app::testing::FakeShell shell_;
  std::vector<std::string> log_;
  const std::thread::id main_thread_ = std::this_thread::get_id();
  std::atomic<int> answers_{0};
  std::atomic<bool> answered_late_on_main_{false};
};

TEST_F(UpdatePlugin, InstallsANewerSignedVersionReportingProgressOnTheChannel) {
  // Large enough to arrive in several pieces.
  const std::string program = new_program() + std::string(300'000, '#');
  serve("/korvi-new", file(program));
  std::uint64_t rid = offered("0.3.6", b64(key_.sign(program)));
  log_.clear();
  commands::Answer a =
      call("download_and_install", R"({"rid":)" + std::to_string(rid) + R"(,"onEvent":9})");
  ASSERT_TRUE(a.ok) << a.json;
  EXPECT_EQ(a.json, "null");

  // Each message {event, data} on channel 9, then the answer.
  ASSERT_GE(log_.size(), 4u);
  EXPECT_EQ(log_.back(), "answer");
  std::vector<json::Value> events;
  for (std::size_t i = 0; i + 1 < log_.size(); ++i) {
    ASSERT_EQ(log_[i].substr(0, 2), "9 ") << log_[i];
    auto v = json::parse_json(std::string_view(log_[i]).substr(2));
    ASSERT_TRUE(v.ok()) << log_[i];
    events.push_back(std::move(v).value());
  }
  EXPECT_EQ(*events.front().find_string("event"), "Started");
  EXPECT_EQ(events.front().find("data")->find("contentLength")->as_u64(), program.size());
  EXPECT_EQ(json::json_to_compact_string(events.back()), R"({"event":"Finished"})");
  std::uint64_t received = 0;
  for (std::size_t i = 1; i + 1 < events.size(); ++i) {
    ASSERT_EQ(*events[i].find_string("event"), "Progress") << log_[i];
    received += events[i].find("data")->find("chunkLength")->as_u64();
  }
  EXPECT_EQ(received, program.size());
  EXPECT_GT(log_.size(), 4u) << "the download came in more than one piece";

  EXPECT_EQ(read_file_bytes(exe_).value(), program);
  // The installed program is what a restart starts: its output is the marker.
  const fs::path home = dir_ / "home";
  fs::create_directories(home);
  std::string run = "HOME='" + home.string() + "' '" + exe_.string() + "' --automation";
  ASSERT_EQ(std::system(run.c_str()), 0);
  EXPECT_EQ(read_file_bytes(home / "restart-marker").value(), "restarted --automation\n");
}

TEST_F(UpdatePlugin, AnUnverifiedDownloadLeavesTheProgramUntouched) {
  serve("/korvi-new", file(new_program()));
  const testing::TestKey stranger;
  struct Case {
    const char* name;
    std::string signature;
    const char* error;
  };
  for (const Case& c : std::vector<Case>{
           {"bad signature", b64(key_.sign("other bytes")), "does not match the download"},
           {"wrong key id", b64(stranger.sign(new_program())), "signed with a different key"}}) {
    std::uint64_t rid = offered("0.3.6", c.signature);
    commands::Answer a =
        call("download_and_install", R"({"rid":)" + std::to_string(rid) + R"(,"onEvent":3})");
    ASSERT_FALSE(a.ok) << c.name;
    EXPECT_NE(a.json.find(c.error), std::string::npos) << c.name << ": " << a.json;
    EXPECT_EQ(read_file_bytes(exe_).value(), "old program") << c.name;
  }
  // No offer, no download; a channel that is no callback number is refused.
  EXPECT_NE(call("download_and_install", R"({"rid":999,"onEvent":1})").json.find("No update"),
            std::string::npos);
  std::uint64_t rid = offered("0.3.6", b64(key_.sign(new_program())));
  EXPECT_FALSE(
      call("download_and_install", R"({"rid":)" + std::to_string(rid) + R"(,"onEvent":"x"})").ok);
  EXPECT_EQ(read_file_bytes(exe_).value(), "old program");
}

}  // namespace
}  // namespace korvi::app::updater
