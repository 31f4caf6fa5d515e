#pragma once
// A stand-in LLM service for tests: an HTTP/1.1 server on 127.0.0.1 with an
// ephemeral port (optionally TLS with a certificate and key file) that records
// every request and answers it from a script or a function. It speaks both
// chat APIs: canned_reply() answers in the form that the request's path asks
// for (OpenAI chat completions or Anthropic messages).
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace korvi::testing {

struct RecordedRequest {
  std::string method;
  std::string path;
  // In the order received; names as sent.
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;

  // The first header of that name (any case), or nullptr.
  const std::string* header(std::string_view name) const;
};

struct FakeReply {
  enum class Kind {
    Respond,      // send status, headers and body
    Hang,         // read the request, then send nothing until the server stops
    Drop,         // read the request, then close the connection without a reply
    DropMidBody,  // send the head and part of the body, then close
    Endless,      // send the head, then body bytes without end
  };
  Kind kind = Kind::Respond;
  int status = 200;
  std::string reason = "OK";  // the reason phrase on the status line
  std::vector<std::pair<std::string, std::string>> headers = {{"Content-Type", "application/json"}};
  std::string body;

  static FakeReply json(int status, std::string body);
  static FakeReply of(Kind kind);
};

// The reply text `text` in the form that the request's path asks for:
// {"choices":[{"message":{"content":…}}]} for /v1/chat/completions,
// {"content":[{"type":"text","text":…}]} for /v1/messages, 404 otherwise.
FakeReply canned_reply(const RecordedRequest& request, std::string_view text);

class FakeLlmServer {
 public:
  using Handler = std::function<FakeReply(const RecordedRequest&)>;

  struct Tls {
    std::string certificate_file;  // PEM
    std::string key_file;          // PEM
  };

  // Starts listening at once. Without a handler or script every request gets
  // canned_reply(request, "fake reply").
  FakeLlmServer();
  explicit FakeLlmServer(Tls tls);
  ~FakeLlmServer();
  FakeLlmServer(const FakeLlmServer&) = delete;
  FakeLlmServer& operator=(const FakeLlmServer&) = delete;

  std::uint16_t port() const { return port_; }
  // "http://127.0.0.1:PORT" (or https).
  std::string base_url() const;

  // Replies given in order, one per request; once used up the handler answers.
  void script(std::vector<FakeReply> replies);
  // Answers every unscripted request.
  void set_handler(Handler handler);
  // Shorthand: every unscripted request gets canned_reply(request, text).
  void reply_text(std::string text);

  std::vector<RecordedRequest> requests() const;
  std::size_t request_count() const;

  // Stops accepting, wakes hanging replies and joins every connection.
  void stop();

 private:
  struct TlsContext;
  void accept_loop();
  void serve(int fd);
  FakeReply next_reply(const RecordedRequest& request);

  int listen_fd_ = -1;
  std::uint16_t port_ = 0;
  std::unique_ptr<TlsContext> tls_;
  mutable std::mutex mutex_;
  std::deque<FakeReply> script_;
  Handler handler_;
  std::vector<RecordedRequest> requests_;
  std::vector<std::thread> connections_;
  std::vector<int> open_fds_;
  std::condition_variable stopped_;  // wakes the hanging replies
  bool stopping_ = false;
  std::thread acceptor_;
};

// A self-signed certificate for `names` (openssl's subjectAltName form) made
// with the openssl command in `folder`; empty paths when openssl is missing
// or fails.
FakeLlmServer::Tls make_self_signed_certificate(
    const std::string& folder, const std::string& names = "IP:127.0.0.1,DNS:localhost");

}  // namespace korvi::testing
