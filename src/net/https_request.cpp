/*
 * Performs one blocking request with a fresh libcurl handle and reports how it ended.
 * https_request prepares the handle and the header list, then lends a Transfer to two callbacks:
 * on_header follows the reply's heads, on_body collects the body and enforces the size cap. When
 * libcurl returns, its code and the flags left in the Transfer decide the outcome.
 */
#include "net/https_request.hpp"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "base/text_concat.hpp"
#include "net/curl_library.hpp"

namespace korvi::net {

namespace {

// The deleters carry the function table because libcurl's functions are reached only through
// pointers loaded at run time.
struct CurlFree {
  const CurlLibrary* api;
  void operator()(CURL* c) const { api->easy_cleanup(c); }
};
struct SlistFree {
  const CurlLibrary* api;
  void operator()(curl_slist* l) const { api->slist_free_all(l); }
};

// Shared by both callbacks through libcurl's user pointer. It borrows the options and the handle,
// so it must not outlive the https_request call that made it.
struct Transfer {
  const HttpsOptions* options;
  const CurlLibrary* api;
  CURL* curl;
  std::string body;
  bool too_large = false;
  long head_status = 0;
  bool head_done = false;
  bool body_started = false;
  bool reporting = false;
};

// libcurl calls this once for each piece of the body. Returning a number other than the piece's
// size aborts the transfer.
std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const std::size_t n = size * count;
  if (!t->body_started) {
    t->body_started = true;
    long status = 0;
    t->api->easy_getinfo(t->curl, CURLINFO_RESPONSE_CODE, &status);
    // The body of an error answer is no part of what was asked for.
    t->reporting = status >= 200 && status < 300;
    // Stays negative when the server announced no length, and on_start then receives no size.
    curl_off_t length = -1;
    t->api->easy_getinfo(t->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    if (t->reporting && t->options->on_start) {
      t->options->on_start(length >= 0 ? std::optional<std::uint64_t>(length) : std::nullopt);
    }
  }
  // Checked before appending, so the body never exceeds the cap. With a cap of 1000, 900 bytes
  // held and a piece of 200, the sum of 1100 drops the whole piece.
  if (t->body.size() + n > t->options->max_reply_bytes) {
    t->too_large = true;
    return 0;  // ends the transfer with a write error
  }
  t->body.append(data, n);
  if (t->reporting && t->options->on_chunk) t->options->on_chunk(n);
  return n;
}

// Follows the status lines and the blank line that ends each head, so that a
// failure after the final head is told apart from one before it.
std::size_t on_header(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  // libcurl does not end header data with a null character, so the length has to come from the
  // arguments.
  const std::string_view line(data, size * count);
  if (line.starts_with("HTTP/")) {
    const auto space = line.find(' ');
    // In "HTTP/1.1 200 OK" the space is at index 8 and the three characters after it give 200. The
    // copy gives strtol a terminated string.
    if (space != std::string_view::npos)
      t->head_status = std::strtol(std::string(line.substr(space + 1, 3)).c_str(), nullptr, 10);
  } else if (line == "\r\n" || line == "\n") {
    // An interim head such as 100 ends with a blank line too, but the real answer is still to
    // come.
    if (t->head_status >= 200) t->head_done = true;
  }
  return size * count;
}

// Loopback addresses never go through a proxy; other addresses keep the
// environment's proxy settings.
std::string no_proxy_list() {
  // CURLOPT_NOPROXY replaces the environment's list, so that list is appended here. The first
  // variable that is set and not empty wins, the lower-case one before the other.
  std::string list = "localhost,127.0.0.1,::1";
  for (const char* name : {"no_proxy", "NO_PROXY"}) {
    if (const char* v = std::getenv(name); v && *v) return concat(list, ",", v);
  }
  return list;
}

HttpsOutcome not_started(std::string why) {
  HttpsOutcome outcome;
  outcome.end = HttpsEnd::NotStarted;
  outcome.why = std::move(why);
  return outcome;
}

}  // namespace

HttpsOutcome https_request(const HttpsOptions& options) {
  auto loaded = curl_library();
  if (!loaded) return not_started(concat("could not start the HTTP client: ", loaded.error()));
  const CurlLibrary& api = **loaded;
  std::unique_ptr<CURL, CurlFree> curl(api.easy_init(), CurlFree{&api});
  if (!curl) return not_started("could not start the HTTP client");
  std::unique_ptr<curl_slist, SlistFree> headers(nullptr, SlistFree{&api});
  for (const auto& [name, value] : options.headers) {
    curl_slist* grown = api.slist_append(headers.get(), concat(name, ": ", value).c_str());
    if (!grown) return not_started("out of memory");
    // Appending to a non-empty list returns the same head pointer. Without the release, reset
    // would free the list it had just been given.
    headers.release();
    headers.reset(grown);
  }
  // No "Expect: 100-continue" round trip before large bodies.
  if (options.body) {
    // A name with nothing after the colon makes libcurl leave that header out. If the append
    // fails, the request still goes ahead with the list as it was.
    if (curl_slist* grown = api.slist_append(headers.get(), "Expect:")) {
      headers.release();
      headers.reset(grown);
    }
  }

  CURL* c = curl.get();
  Transfer transfer{&options, &api, c, {}};
  char error_buffer[CURL_ERROR_SIZE] = {};
  const std::string no_proxy = options.loopback_without_proxy ? no_proxy_list() : std::string();
  // Redirects get the same set, so an https-only request cannot be led on to plain http.
  const char* protocols = options.plain_http ? "http,https" : "https";
  api.easy_setopt(c, CURLOPT_URL, options.url.c_str());
  api.easy_setopt(c, CURLOPT_PROTOCOLS_STR, protocols);
  api.easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, protocols);
  api.easy_setopt(c, CURLOPT_FOLLOWLOCATION, options.max_redirects > 0 ? 1L : 0L);
  if (options.max_redirects > 0) api.easy_setopt(c, CURLOPT_MAXREDIRS, options.max_redirects);
  api.easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  api.easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!options.ca_file.empty()) api.easy_setopt(c, CURLOPT_CAINFO, options.ca_file.c_str());
  if (!no_proxy.empty()) api.easy_setopt(c, CURLOPT_NOPROXY, no_proxy.c_str());
  // Keeps libcurl from using signals for its timeouts, which would disturb a program with several
  // threads.
  api.easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  api.easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connect_timeout.count()));
  api.easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(options.total_timeout.count()));
  // Less than one byte a second for the silence time: the server has stalled.
  api.easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
  // The option takes whole seconds, so the time is rounded up: 1500 ms becomes 2. The minimum of 1
  // matters because 0 would switch the check off.
  api.easy_setopt(c, CURLOPT_LOW_SPEED_TIME,
                  std::max(1L, static_cast<long>((options.silence_timeout.count() + 999) / 1000)));
  // Lets libcurl refuse a reply whose announced length is over the cap; on_body covers those that
  // announce none.
  api.easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.max_reply_bytes));
  if (!options.user_agent.empty())
    api.easy_setopt(c, CURLOPT_USERAGENT, options.user_agent.c_str());
  if (options.body) {
    api.easy_setopt(c, CURLOPT_POST, 1L);
    // libcurl keeps this pointer without copying, so the body must stay unchanged until
    // easy_perform returns. The explicit size lets it contain null bytes.
    api.easy_setopt(c, CURLOPT_POSTFIELDS, options.body->data());
    api.easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(options.body->size()));
  }
  if (headers) api.easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
  api.easy_setopt(c, CURLOPT_WRITEFUNCTION, on_body);
  api.easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
  api.easy_setopt(c, CURLOPT_HEADERFUNCTION, on_header);
  api.easy_setopt(c, CURLOPT_HEADERDATA, &transfer);
  api.easy_setopt(c, CURLOPT_ERRORBUFFER, error_buffer);

  HttpsOutcome outcome;
  const CURLcode rc = api.easy_perform(c);
  if (rc != CURLE_OK) {
    outcome.why = error_buffer;
    outcome.code_text = api.easy_strerror(rc);
    // Size comes first: when on_body stops an oversized reply, the head is already done and
    // libcurl reports a mere write error, so the case would otherwise pass for CutOff.
    outcome.end = transfer.too_large || rc == CURLE_FILESIZE_EXCEEDED ? HttpsEnd::TooLarge
                  : transfer.head_done                                ? HttpsEnd::CutOff
                                                                      : HttpsEnd::Unanswered;
    return outcome;
  }
  // An error status such as 404 arrives here too, as Answered with its body; judging the status is
  // left to the caller.
  api.easy_getinfo(c, CURLINFO_RESPONSE_CODE, &outcome.status);
  outcome.body = std::move(transfer.body);
  return outcome;
}

}  // namespace korvi::net
