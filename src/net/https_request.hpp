#pragma once
// One request over HTTP(S) through libcurl, for the LLM client and the
// updater alike: TLS peer and host verification always on, connect, silence
// and total time limits, and a cap on the reply. What a caller tells the
// author when it fails is the caller's own: the outcome says how the request
// ended, and leaves the words to it.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace korvi::net {

// Room for the slowest whole-manuscript reply: replies are not streamed, so a
// local model working through a book may send nothing at all until it is done.
inline constexpr std::chrono::milliseconds kWholeCallLimit{1'200'000};

struct HttpsOptions {
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;  // in the order sent
  // Sent with POST when present; without one the request is a GET.
  std::optional<std::string> body;
  // Plain http too (the caller has checked where the request goes); by
  // default https only.
  bool plain_http = false;
  // Redirects followed, each to the protocols above; 0: none is followed.
  long max_redirects = 0;
  // Loopback addresses go straight, never through the environment's proxy.
  bool loopback_without_proxy = false;
  // Empty: no User-Agent header.
  std::string user_agent;

  std::chrono::milliseconds connect_timeout{30'000};
  // A reply that sends nothing for this long ends the call; by default the
  // silence may last the whole call.
  std::chrono::milliseconds silence_timeout = kWholeCallLimit;
  // 0: the call may take as long as its transfer keeps moving.
  std::chrono::milliseconds total_timeout = kWholeCallLimit;
  // Far beyond any reply that maxTokens can ask for (a service grants at most
  // some hundred thousand tokens, a few bytes each, escaped in JSON), and small
  // enough that a multi-step run, which keeps one reply per section, stays
  // bounded against a service that sends all it may.
  std::size_t max_reply_bytes = 4u << 20;
  // A certificate authority file to trust in place of the system's (tests
  // with a self-signed server); empty: the system's.
  std::string ca_file;

  // Called, for a successful status only, with the announced size (when
  // known) before the body, and with every piece of it.
  std::function<void(std::optional<std::uint64_t>)> on_start;
  std::function<void(std::size_t)> on_chunk;
};

enum class HttpsEnd {
  Answered,    // a status and its whole body
  NotStarted,  // nothing was sent: `why` says what was missing
  TooLarge,    // the reply went beyond `max_reply_bytes`
  Unanswered,  // the transfer failed before the reply's head was whole
  CutOff,      // the transfer failed after it, while the body came
};

struct HttpsOutcome {
  HttpsEnd end = HttpsEnd::Answered;
  // libcurl's own account of a failed transfer (empty when it gave none),
  // or what kept the request from starting.
  std::string why;
  // libcurl's general text for the code a failed transfer ended with.
  std::string code_text;
  long status = 0;
  std::string body;
};

HttpsOutcome https_request(const HttpsOptions& options);

}  // namespace korvi::net
