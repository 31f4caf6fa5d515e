/*
 * Runs the HTTPS fetch, the update check and the installation against a real TLS file server in a
 * child process. The suite setup writes the certificate, key and files into one temporary folder,
 * then forks the server, which serves that folder; tests change what is offered by rewriting files
 * there. The folder, port, signing key and child's pid are shared by the fixture's tests, so
 * teardown stops the child before it deletes the folder. The last test uses no server, because it
 * checks that settings without a service lead to no fetch.
 */
#include "app/updater/https_get.hpp"
#include "app/updater/update_flow.hpp"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "base/files.hpp"
#include "minisign_fixture.hpp"

namespace korvi::app::updater {
namespace {

namespace fs = std::filesystem;

// An HTTPS file server on 127.0.0.1 (openssl's s_server serving its folder)
// with a certificate made for the test and valid for 127.0.0.1 only.
class LocalHttps : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = fs::temp_directory_path() / ("korvi-https-" + std::to_string(getpid()));
    fs::create_directories(dir_);
    std::string cmd =
        "cd '" + dir_.string() +
        "' && openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes "
        "-keyout key.pem -out cert.pem -days 1 -subj /CN=127.0.0.1 "
        "-addext subjectAltName=IP:127.0.0.1 >/dev/null 2>&1";
    // A failed assertion returns from the setup before the fork, so pid_ stays -1 and teardown has
    // only the folder to remove.
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ofstream(dir_ / "release.json") << R"({"version":"9.9.9"})";
    // Twice the 100'000 bytes that request() allows, so fetching this file has to hit the cap.
    std::ofstream(dir_ / "big.bin") << std::string(200'000, 'x');
    // Release descriptions where the update service's template points.
    fs::create_directories(dir_ / "api/update/linux" / arch_name());
    std::ofstream(dir_ / "korvi-new") << kNewProgram;
    // Taking the port from the process id keeps test programs that run side by side mostly apart.
    // The range is 20000 to 39999; pid 41234, for example, gives 20000 + 1234 = 21234.
    port_ = 20000 + getpid() % 20000;
    pid_ = fork();
    if (pid_ == 0) {
      // The child must work from dir_: cert.pem and key.pem are relative names, and with -WWW the
      // server looks up requested paths from its working directory.
      if (chdir(dir_.c_str()) != 0) _exit(1);
      std::string accept = "127.0.0.1:" + std::to_string(port_);
      execlp("openssl", "openssl", "s_server", "-quiet", "-WWW", "-accept", accept.c_str(), "-cert",
             "cert.pem", "-key", "key.pem", static_cast<char*>(nullptr));
      // Reached only when execlp failed. _exit leaves without running the exit handlers the child
      // inherited from the test program.
      _exit(127);
    }
    // Waits until the child listens, with up to 100 tries and 50 ms pauses, so about five seconds.
    // Each try takes a new socket, since one whose connect failed cannot portably be used again.
    for (int i = 0; i < 100; ++i) {
      int s = socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in a{};
      a.sin_family = AF_INET;
      a.sin_port = htons(static_cast<std::uint16_t>(port_));
      a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      bool up = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
      close(s);
      if (up) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    FAIL() << "the local HTTPS server did not start";
  }
  static void TearDownTestSuite() {
    // With pid_ still -1, kill would signal every process this user may signal. The waitpid
    // afterwards collects the child, so that no zombie is left.
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    fs::remove_all(dir_);
  }
  static HttpsRequest request(const std::string& host, const std::string& path, bool trust = true) {
    HttpsRequest r;
    r.url = "https://" + host + ":" + std::to_string(port_) + "/" + path;
    r.max_bytes = 100'000;
    // Without ca_file nothing vouches for the self-signed certificate, which is how the untrusted
    // case is made.
    if (trust) r.ca_file = (dir_ / "cert.pem").string();
    return r;
  }

  // Asking fill_endpoint for the architecture keeps the folder made in the setup equal to the path
  // that the check will request.
  static std::string arch_name() { return fill_endpoint("{{arch}}", "0"); }
  // Serves a release description for the current version 0.3.5.
  static void offer(const std::string& version, const std::string& signature_b64) {
    std::string url = "https://127.0.0.1:" + std::to_string(port_) + "/korvi-new";
    // The file's name is the current version, the last part of the endpoint's path. Opening it
    // drops the previous offer, and the temporary stream is closed at the end of the statement, so
    // the next check reads a complete description.
    std::ofstream(dir_ / "api/update/linux" / arch_name() / "0.3.5")
        << R"({"version":")" << version << R"(","notes":"n","platforms":{")" << platform_key()
        << R"(":{"url":")" << url << R"(","signature":")" << signature_b64 << R"("}}})";
  }
  static config::UpdaterSettings settings() {
    config::UpdaterSettings s;
    s.endpoints = {"https://127.0.0.1:" + std::to_string(port_) +
                   "/api/update/{{target}}/{{arch}}/{{current_version}}"};
    std::string pub = key_.public_key_file();
    // The setting carries the Base64 of the whole key file, comment line included, not just of the
    // raw key.
    s.pubkey = testing::base64(reinterpret_cast<const std::uint8_t*>(pub.data()), pub.size());
    s.ca_file = (dir_ / "cert.pem").string();
    return s;
  }
  static std::string b64(const std::string& text) {
    return testing::base64(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  }

  static constexpr const char* kNewProgram = "#!/bin/sh\necho new\n";
  static inline testing::TestKey key_;
  static inline fs::path dir_;
  static inline int port_ = 0;
  static inline pid_t pid_ = -1;
};

TEST_F(LocalHttps, FetchesFromATrustedServer) {
  std::size_t chunks = 0;
  bool started = false;
  HttpsRequest r = request("127.0.0.1", "release.json");
  r.on_start = [&](std::optional<std::uint64_t>) { started = true; };
  r.on_chunk = [&](std::size_t n) { chunks += n; };
  auto answer = https_get(r);
  ASSERT_TRUE(answer.ok()) << answer.error();
  EXPECT_EQ(answer.value().status, 200);
  EXPECT_EQ(answer.value().body, R"({"version":"9.9.9"})");
  EXPECT_TRUE(started);
  // The chunk sizes must add up to the body, 19 bytes here, with nothing counted twice or left
  // out.
  EXPECT_EQ(chunks, answer.value().body.size());
}

TEST_F(LocalHttps, RefusesWhatItMustNotTake) {
  struct Case {
    const char* name;
    HttpsRequest request;
    const char* error;
  };
  HttpsRequest plain = request("127.0.0.1", "release.json");
  // The expected message names the https rule and not an unreachable server, so the scheme itself
  // has to cause the refusal.
  plain.url = "http://127.0.0.1:" + std::to_string(port_) + "/release.json";
  for (const Case& c : std::vector<Case>{
           {"an untrusted certificate", request("127.0.0.1", "release.json", false),
            "could not be reached"},
           {"another host name", request("localhost", "release.json"), "could not be reached"},
           {"more than the cap", request("127.0.0.1", "big.bin"), "more than allowed"},
           {"plain http", plain, "only fetched over https"}}) {
    auto answer = https_get(c.request);
    ASSERT_FALSE(answer.ok()) << c.name;
    EXPECT_NE(answer.error().find(c.error), std::string::npos) << c.name << ": " << answer.error();
  }
}

TEST_F(LocalHttps, OnlyANewerSignedReleaseIsInstalled) {
  fs::path exe = dir_ / "installed" / "korvi";
  fs::create_directories(exe.parent_path());
  auto reset = [&] {
    std::ofstream(exe) << "old program";
    fs::permissions(exe, fs::perms::owner_all);
  };
  reset();
  DownloadProgress progress;

  // Both offers are correctly signed, so only the version can keep them from being reported.
  for (const char* version : {"0.3.4", "0.3.5"}) {
    offer(version, b64(key_.sign(kNewProgram)));
    auto none = check_for_update(settings(), "0.3.5");
    ASSERT_TRUE(none.ok()) << none.error();
    EXPECT_FALSE(none.value().has_value()) << version << " is not newer";
  }

  const testing::TestKey stranger;
  struct Bad {
    const char* name;
    std::string signature;
  };
  for (const Bad& b : std::vector<Bad>{{"bad signature", b64(key_.sign("other bytes"))},
                                       {"wrong key id", b64(stranger.sign(kNewProgram))}}) {
    offer("0.3.6", b.signature);
    // The check is expected to report the release even so: a signature can be tested only once the
    // downloaded bytes are there, which is left to download_and_install.
    auto found = check_for_update(settings(), "0.3.5");
    ASSERT_TRUE(found.ok() && found.value().has_value()) << b.name;
    EXPECT_FALSE(download_and_install(*found.value(), settings(), exe, progress).ok()) << b.name;
    EXPECT_EQ(read_file_bytes(exe).value(), "old program") << b.name;
  }

  offer("0.3.6", b64(key_.sign(kNewProgram)));
  auto found = check_for_update(settings(), "0.3.5");
  ASSERT_TRUE(found.ok() && found.value().has_value());
  EXPECT_EQ(found.value()->version, "0.3.6");
  std::size_t received = 0;
  progress.on_chunk = [&](std::size_t n) { received += n; };
  Status s = download_and_install(*found.value(), settings(), exe, progress);
  ASSERT_TRUE(s.ok()) << s.error();
  EXPECT_EQ(read_file_bytes(exe).value(), kNewProgram);
  EXPECT_EQ(received, std::string(kNewProgram).size());
  // The installed program runs: its output is the restart marker.
  std::string run = "'" + exe.string() + "' > '" + (dir_ / "marker").string() + "'";
  ASSERT_EQ(std::system(run.c_str()), 0);
  EXPECT_EQ(read_file_bytes(dir_ / "marker").value(), "new\n");
}

TEST(UpdateCheck, WithoutAServiceNoConnectionIsMade) {
  config::UpdaterSettings none_set;
  none_set.ca_file = "/nonexistent-ca.pem";
  auto none = check_for_update(none_set, "0.3.5");
  ASSERT_TRUE(none.ok());
  EXPECT_FALSE(none.value().has_value());
  // rfind starting at position 0 gives 0 only if the text begins with the prefix. This pins
  // {{target}} to "linux" and leaves the architecture open, as it differs between machines.
  EXPECT_EQ(
      fill_endpoint("https://u.example/api/update/{{target}}/{{arch}}/{{current_version}}", "0.3.5")
          .rfind("https://u.example/api/update/linux/", 0),
      0u);
}

}  // namespace
}  // namespace korvi::app::updater
