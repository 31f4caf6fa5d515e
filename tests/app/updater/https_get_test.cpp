#include "app/updater/https_get.hpp"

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
    std::string cmd = "cd '" + dir_.string() +
                      "' && openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes "
                      "-keyout key.pem -out cert.pem -days 1 -subj /CN=127.0.0.1 "
                      "-addext subjectAltName=IP:127.0.0.1 >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ofstream(dir_ / "release.json") << R"({"version":"9.9.9"})";
    std::ofstream(dir_ / "big.bin") << std::string(200'000, 'x');
    port_ = 20000 + getpid() % 20000;
    pid_ = fork();
    if (pid_ == 0) {
      if (chdir(dir_.c_str()) != 0) _exit(1);
      std::string accept = "127.0.0.1:" + std::to_string(port_);
      execlp("openssl", "openssl", "s_server", "-quiet", "-WWW", "-accept", accept.c_str(), "-cert",
             "cert.pem", "-key", "key.pem", static_cast<char*>(nullptr));
      _exit(127);
    }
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
    if (trust) r.ca_file = (dir_ / "cert.pem").string();
    return r;
  }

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
  EXPECT_EQ(chunks, answer.value().body.size());
}

TEST_F(LocalHttps, RefusesWhatItMustNotTake) {
  struct Case {
    const char* name;
    HttpsRequest request;
    const char* error;
  };
  HttpsRequest plain = request("127.0.0.1", "release.json");
  plain.url = "http://127.0.0.1:" + std::to_string(port_) + "/release.json";
  for (const Case& c : std::vector<Case>{
           {"an untrusted certificate", request("127.0.0.1", "release.json", false), "could not be reached"},
           {"another host name", request("localhost", "release.json"), "could not be reached"},
           {"more than the cap", request("127.0.0.1", "big.bin"), "more than allowed"},
           {"plain http", plain, "only fetched over https"}}) {
    auto answer = https_get(c.request);
    ASSERT_FALSE(answer.ok()) << c.name;
    EXPECT_NE(answer.error().find(c.error), std::string::npos) << c.name << ": " << answer.error();
  }
}

}  // namespace
}  // namespace korvi::app::updater
