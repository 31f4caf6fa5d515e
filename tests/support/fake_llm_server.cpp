// The fake LLM service: one thread per connection, one request per
// connection (every reply closes it), plain TCP or TLS through OpenSSL.
#include "support/fake_llm_server.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "base/json_write.hpp"

namespace korvi::testing {

namespace {

// HTTP header names ignore case. The casts are needed because tolower is undefined for negative
// char values.
bool same_name(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

std::string quoted(std::string_view text) {
  std::string out;
  json::append_json_string(out, text);
  return out;
}

}  // namespace

// Kept out of the header so that users of the server need no OpenSSL headers. SSL_CTX_free accepts
// null, so a context that failed to load can be destroyed too.
struct FakeLlmServer::TlsContext {
  SSL_CTX* ctx = nullptr;
  ~TlsContext() { SSL_CTX_free(ctx); }
};

namespace {

// One accepted connection, plain or TLS.
class Connection {
 public:
  // Borrows the descriptor: serve() closes it after this object is gone. For TLS the handshake
  // runs here, and a failure shows in ok().
  Connection(int fd, SSL_CTX* tls) : fd_(fd) {
    if (tls) {
      ssl_ = SSL_new(tls);
      SSL_set_fd(ssl_, fd_);
      if (SSL_accept(ssl_) <= 0) ok_ = false;
    }
  }
  ~Connection() {
    if (ssl_) {
      // The closing message makes sense only on a session whose handshake succeeded.
      if (ok_) SSL_shutdown(ssl_);
      SSL_free(ssl_);
    }
  }
  bool ok() const { return ok_; }
  // Both branches give the byte count, or zero or less when the peer has closed or an error
  // occurred.
  long read(char* buffer, std::size_t size) {
    if (ssl_) return SSL_read(ssl_, buffer, static_cast<int>(size));
    return ::recv(fd_, buffer, size, 0);
  }
  // Loops because one call may take only part of the bytes. On plain connections MSG_NOSIGNAL
  // turns a vanished client into a false result instead of a SIGPIPE that would end the test
  // program.
  bool write(std::string_view bytes) {
    while (!bytes.empty()) {
      long n = ssl_ ? SSL_write(ssl_, bytes.data(), static_cast<int>(bytes.size()))
                    : ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (n <= 0) return false;
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
  }

 private:
  int fd_;
  SSL* ssl_ = nullptr;
  bool ok_ = true;
};

// Reads up to the blank line, splits the head, then reads on until the body has Content-Length
// bytes. Returns false if the connection ends before that, and the request is then neither
// recorded nor answered.
bool read_request(Connection& c, RecordedRequest& request) {
  std::string data;
  char buffer[16384];
  std::size_t head_end;
  while ((head_end = data.find("\r\n\r\n")) == std::string::npos) {
    long n = c.read(buffer, sizeof buffer);
    if (n <= 0) return false;
    data.append(buffer, static_cast<std::size_t>(n));
  }
  // A view into data, which must not be changed while the head is being parsed.
  std::string_view head(data.data(), head_end);
  std::size_t line_end = head.find("\r\n");
  std::string_view request_line = head.substr(0, line_end);
  // For "POST /v1/messages HTTP/1.1" the spaces are at 4 and 17, so the path starts at 5 and is 17
  // - 4 - 1 = 12 long.
  const auto sp1 = request_line.find(' ');
  const auto sp2 = request_line.find(' ', sp1 + 1);
  request.method = std::string(request_line.substr(0, sp1));
  request.path = std::string(request_line.substr(sp1 + 1, sp2 - sp1 - 1));
  std::size_t content_length = 0;
  // line_end stands on the CRLF before the next header. The head excludes its final CRLF, so the
  // search on the last header gives npos and ends the loop.
  while (line_end != std::string_view::npos && line_end < head.size()) {
    const std::size_t start = line_end + 2;
    line_end = head.find("\r\n", start);
    std::string_view line = head.substr(
        start, line_end == std::string_view::npos ? head.size() - start : line_end - start);
    const auto colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
    request.headers.emplace_back(std::string(line.substr(0, colon)), std::string(value));
    if (same_name(request.headers.back().first, "Content-Length"))
      content_length = std::stoul(std::string(value));
  }
  // The last read may have brought the start of the body along; the 4 skips the blank line's
  // "\r\n\r\n".
  request.body = data.substr(head_end + 4);
  while (request.body.size() < content_length) {
    long n = c.read(buffer, sizeof buffer);
    if (n <= 0) return false;
    request.body.append(buffer, static_cast<std::size_t>(n));
  }
  return true;
}

// length_header is a complete line with its CRLF, or empty to announce no length. An empty reason
// leaves no space behind the status number.
std::string status_line_and_headers(const FakeReply& reply, std::string_view length_header) {
  std::string head = "HTTP/1.1 " + std::to_string(reply.status) +
                     (reply.reason.empty() ? "" : " " + reply.reason) + "\r\n";
  for (const auto& [name, value] : reply.headers) head += name + ": " + value + "\r\n";
  head += length_header;
  head += "Connection: close\r\n\r\n";
  return head;
}

}  // namespace

const std::string* RecordedRequest::header(std::string_view name) const {
  for (const auto& [n, v] : headers) {
    if (same_name(n, name)) return &v;
  }
  return nullptr;
}

FakeReply FakeReply::json(int status, std::string body) {
  FakeReply r;
  r.status = status;
  // Other statuses get a placeholder phrase, which the caller can replace, as canned_reply does
  // for 404.
  r.reason = status == 200 ? "OK" : "Whatever";
  r.body = std::move(body);
  return r;
}

FakeReply FakeReply::of(Kind kind) {
  FakeReply r;
  r.kind = kind;
  return r;
}

FakeReply canned_reply(const RecordedRequest& request, std::string_view text) {
  // Matching the end of the path lets a base URL carry a prefix of its own.
  if (request.path.ends_with("/v1/chat/completions")) {
    return FakeReply::json(
        200,
        R"({"id":"fake","object":"chat.completion","choices":[{"index":0,"message":{"role":"assistant","content":)" +
            quoted(text) + R"(},"finish_reason":"stop"}]})");
  }
  if (request.path.ends_with("/v1/messages")) {
    return FakeReply::json(
        200,
        R"({"id":"fake","type":"message","role":"assistant","content":[{"type":"text","text":)" +
            quoted(text) + R"(}],"stop_reason":"end_turn"})");
  }
  FakeReply r = FakeReply::json(404, R"({"error":"no such path"})");
  r.reason = "Not Found";
  return r;
}

FakeLlmServer::FakeLlmServer() : FakeLlmServer(Tls{}) {}

FakeLlmServer::FakeLlmServer(Tls tls) {
  // An empty certificate path means plain HTTP, which is how the default constructor gets here.
  if (!tls.certificate_file.empty()) {
    tls_ = std::make_unique<TlsContext>();
    tls_->ctx = SSL_CTX_new(TLS_server_method());
    if (!tls_->ctx ||
        SSL_CTX_use_certificate_chain_file(tls_->ctx, tls.certificate_file.c_str()) != 1 ||
        SSL_CTX_use_PrivateKey_file(tls_->ctx, tls.key_file.c_str(), SSL_FILETYPE_PEM) != 1) {
      throw std::runtime_error("fake LLM server: cannot load the TLS certificate");
    }
  }
  listen_fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port; getsockname below reads back which one it was.
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  if (listen_fd_ < 0 || ::bind(listen_fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(listen_fd_, 64) != 0 ||
      ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    throw std::runtime_error("fake LLM server: cannot listen on 127.0.0.1");
  }
  port_ = ntohs(addr.sin_port);
  // Started last, because the thread uses the listening socket at once.
  acceptor_ = std::thread([this] { accept_loop(); });
}

FakeLlmServer::~FakeLlmServer() { stop(); }

std::string FakeLlmServer::base_url() const {
  return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_);
}

void FakeLlmServer::script(std::vector<FakeReply> replies) {
  std::lock_guard lock(mutex_);
  // Adds to the replies still waiting instead of replacing them.
  for (auto& r : replies) script_.push_back(std::move(r));
}

void FakeLlmServer::set_handler(Handler handler) {
  std::lock_guard lock(mutex_);
  handler_ = std::move(handler);
}

void FakeLlmServer::reply_text(std::string text) {
  set_handler([text = std::move(text)](const RecordedRequest& r) { return canned_reply(r, text); });
}

std::vector<RecordedRequest> FakeLlmServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

std::size_t FakeLlmServer::request_count() const {
  std::lock_guard lock(mutex_);
  return requests_.size();
}

void FakeLlmServer::stop() {
  std::vector<std::thread> connections;
  {
    std::lock_guard lock(mutex_);
    // A later call, such as the destructor's after an explicit stop(), finds the acceptor joined
    // and has nothing left to do.
    if (stopping_ && !acceptor_.joinable()) return;
    stopping_ = true;
    // Shutting down wakes threads blocked on a socket but keeps the descriptor number taken until
    // serve() closes it.
    for (int fd : open_fds_) ::shutdown(fd, SHUT_RDWR);
  }
  stopped_.notify_all();
  // Joined before the connections are collected, so that no new one can be added afterwards.
  if (acceptor_.joinable()) acceptor_.join();
  {
    std::lock_guard lock(mutex_);
    // Taken out under the lock but joined without it, since serve() needs the mutex to finish.
    connections.swap(connections_);
  }
  for (auto& t : connections) t.join();
  if (listen_fd_ >= 0) ::close(listen_fd_);
  listen_fd_ = -1;
}

void FakeLlmServer::accept_loop() {
  for (;;) {
    {
      std::lock_guard lock(mutex_);
      if (stopping_) return;
    }
    pollfd p{listen_fd_, POLLIN, 0};
    // The timeout of 50 ms brings the loop back to check stopping_ even when no client connects.
    if (::poll(&p, 1, 50) <= 0) continue;
    const int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    // Held from the check to the push, so a new connection either sees stopping_ here or is in
    // open_fds_ when stop() shuts the sockets down.
    std::lock_guard lock(mutex_);
    if (stopping_) {
      ::close(fd);
      return;
    }
    open_fds_.push_back(fd);
    connections_.emplace_back([this, fd] { serve(fd); });
  }
}

FakeReply FakeLlmServer::next_reply(const RecordedRequest& request) {
  Handler handler;
  {
    std::lock_guard lock(mutex_);
    // Recorded before a reply is chosen, so requests that are dropped or left hanging count too.
    requests_.push_back(request);
    if (!script_.empty()) {
      FakeReply r = std::move(script_.front());
      script_.pop_front();
      return r;
    }
    // Copied so that it runs without the lock: a slow handler does not hold up other connections
    // and may itself call requests(). Handlers can therefore run on several threads at once.
    handler = handler_;
  }
  return handler ? handler(request) : canned_reply(request, "fake reply");
}

void FakeLlmServer::serve(int fd) {
  {
    // The inner scope ends the TLS session before the descriptor is closed below.
    Connection c(fd, tls_ ? tls_->ctx : nullptr);
    RecordedRequest request;
    if (c.ok() && read_request(c, request)) {
      FakeReply reply = next_reply(request);
      switch (reply.kind) {
        case FakeReply::Kind::Respond:
          c.write(status_line_and_headers(
                      reply, "Content-Length: " + std::to_string(reply.body.size()) + "\r\n") +
                  reply.body);
          break;
        case FakeReply::Kind::Hang: {
          std::unique_lock lock(mutex_);
          // Waiting releases the mutex, and the condition also covers a stop() that came first.
          stopped_.wait(lock, [this] { return stopping_; });
          break;
        }
        case FakeReply::Kind::Drop:
          break;
        case FakeReply::Kind::DropMidBody:
          // Announces 100000 bytes but sends 18, so the client sees the body cut off.
          c.write(status_line_and_headers(reply, "Content-Length: 100000\r\n") +
                  R"({"choices":[{"mess)");
          break;
        case FakeReply::Kind::Endless: {
          // Without a length the body lasts until the connection closes, so the client cannot tell
          // how much is coming.
          if (!c.write(status_line_and_headers(reply, ""))) break;
          const std::string chunk(65536, ' ');
          for (;;) {
            {
              std::lock_guard lock(mutex_);
              if (stopping_) break;
            }
            // Fails once the client hangs up or stop() shuts the socket down.
            if (!c.write(chunk)) break;
          }
          break;
        }
      }
    }
  }
  // Removing and closing under one lock keeps stop() from shutting down a number the system has
  // already given to another socket.
  std::lock_guard lock(mutex_);
  open_fds_.erase(std::remove(open_fds_.begin(), open_fds_.end(), fd), open_fds_.end());
  ::close(fd);
}

// Both arguments go into a shell command: folder stands in single quotes and must not contain one,
// while names is unquoted and must be free of spaces and shell characters.
FakeLlmServer::Tls make_self_signed_certificate(const std::string& folder,
                                                const std::string& names) {
  const std::string cert = folder + "/cert.pem";
  const std::string key = folder + "/key.pem";
  const std::string command =
      "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj "
      "/CN=127.0.0.1 "
      "-addext subjectAltName=" +
      names + " -keyout '" + key + "' -out '" + cert + "' >/dev/null 2>&1";
  // Passing the empty result on to the server starts it with plain HTTP, so callers who need TLS
  // must check it first.
  if (std::system(command.c_str()) != 0 || !std::filesystem::exists(cert)) return {};
  return {cert, key};
}

}  // namespace korvi::testing
