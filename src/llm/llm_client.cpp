// One chat request through libcurl, checked before anything is sent and
// bounded in time and size while it runs.
#include "llm/llm_client.hpp"

#include <arpa/inet.h>
#include <cstdlib>
#include <memory>

#include "base/ascii_case.hpp"
#include "base/files.hpp"
#include "base/json_text.hpp"
#include "base/shown_text.hpp"
#include "base/text_concat.hpp"
#include "llm/curl_library.hpp"
#include "llm/settings.hpp"

namespace korvi::llm {

namespace {

constexpr std::size_t kErrorBodyBytes = 300;

Error request_failed(std::string_view why) { return fail(concat("HTTP request failed: ", why)); }

bool holds_line_break_or_nul(std::string_view value) {
  return value.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

bool is_loopback_host(std::string_view name) {
  std::string host = ascii_lower(name);
  if (host == "localhost" || host == "localhost.") return true;
  if (host.size() > 2 && host.front() == '[' && host.back() == ']')
    host = host.substr(1, host.size() - 2);
  in_addr v4{};
  if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  if (inet_pton(AF_INET6, host.c_str(), &v6) == 1) return IN6_IS_ADDR_LOOPBACK(&v6);
  return false;
}

struct CurlUrlFree {
  const CurlLibrary* api;
  void operator()(CURLU* u) const { api->url_cleanup(u); }
};
struct CurlFree {
  const CurlLibrary* api;
  void operator()(CURL* c) const { api->easy_cleanup(c); }
};
struct SlistFree {
  const CurlLibrary* api;
  void operator()(curl_slist* l) const { api->slist_free_all(l); }
};
struct CurlText {
  const CurlLibrary* api;
  char* text = nullptr;
  ~CurlText() { api->free(text); }
};

// Checks the address before any connection: an explicit http or https
// scheme, and no key over plain http to another machine.
Status check_address(const CurlLibrary& api, const std::string& url, bool sends_key) {
  std::unique_ptr<CURLU, CurlUrlFree> parsed(api.url(), CurlUrlFree{&api});
  if (!parsed) return request_failed("out of memory");
  if (CURLUcode rc = api.url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0); rc != CURLUE_OK) {
    return request_failed(concat("the address ", url, " is not valid: ", api.url_strerror(rc)));
  }
  CurlText scheme{&api}, host{&api};
  api.url_get(parsed.get(), CURLUPART_SCHEME, &scheme.text, 0);
  api.url_get(parsed.get(), CURLUPART_HOST, &host.text, 0);
  const std::string s = scheme.text ? scheme.text : "";
  if (s != "http" && s != "https") {
    return request_failed(concat("the address ", url, " must begin with http:// or https://"));
  }
  if (s == "http" && sends_key && !is_loopback_host(host.text ? host.text : "")) {
    return request_failed(
        concat("the API key is only sent over https to ", host.text ? host.text : "",
               "; use an https:// address (plain http is allowed for this machine only)"));
  }
  return {};
}

struct Transfer {
  std::size_t limit = 0;
  std::string body;
  bool too_large = false;
  long status = 0;
  bool head_done = false;
};

std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const std::size_t n = size * count;
  if (t->body.size() + n > t->limit) {
    t->too_large = true;
    return 0;  // ends the transfer with a write error
  }
  t->body.append(data, n);
  return n;
}

// Follows the status lines and the blank line that ends each head, so that a
// failure after the final head is told apart from one before it.
std::size_t on_header(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const std::string_view line(data, size * count);
  if (line.starts_with("HTTP/")) {
    const auto space = line.find(' ');
    if (space != std::string_view::npos)
      t->status = std::strtol(std::string(line.substr(space + 1, 3)).c_str(), nullptr, 10);
  } else if (line == "\r\n" || line == "\n") {
    if (t->status >= 200) t->head_done = true;
  }
  return size * count;
}

// Loopback addresses never go through a proxy; other addresses keep the
// environment's proxy settings.
std::string no_proxy_list() {
  std::string list = "localhost,127.0.0.1,::1";
  for (const char* name : {"no_proxy", "NO_PROXY"}) {
    if (const char* v = std::getenv(name); v && *v) return concat(list, ",", v);
  }
  return list;
}

Result<std::string> pick_reply_text(const json::Value& reply, bool anthropic) {
  if (anthropic) {
    const json::Array* content = reply.find_array("content");
    if (content && !content->empty()) {
      if (const std::string* text = content->front().find_string("text")) return *text;
    }
    return fail("Unexpected response format from Anthropic API");
  }
  const json::Array* choices = reply.find_array("choices");
  if (choices && !choices->empty()) {
    if (const json::Value* message = choices->front().find("message")) {
      if (const std::string* text = message->find_string("content")) return *text;
    }
  }
  return fail("Unexpected response format from API");
}

}  // namespace

Result<std::string> llm_complete(const LlmConfig& config, std::string_view system,
                                 std::string_view user) {
  return llm_complete(config, system, user, LlmClientOptions{});
}

Result<std::string> llm_complete(const LlmConfig& config, std::string_view system,
                                 std::string_view user, const LlmClientOptions& options) {
  if (!llm_config_is_usable(config)) return fail(std::string(kLlmNotConfigured));
  const bool anthropic = config.provider == LlmProvider::Anthropic;
  const LlmRequest request = build_llm_request(config, system, user);

  // A line break in a header value would let the key (or anything typed into
  // the settings) write headers of its own.
  for (const auto& [name, value] : request.headers) {
    if (holds_line_break_or_nul(value)) {
      return request_failed(concat(
          "the ", name, " header would hold a line break or NUL character; check the API key"));
    }
  }
  auto loaded = curl_library();
  if (!loaded) return request_failed(concat("could not start the HTTP client: ", loaded.error()));
  const CurlLibrary& api = **loaded;
  if (auto checked = check_address(api, request.url, !config.api_key.empty()); !checked.ok())
    return checked.take_error();

  std::unique_ptr<CURL, CurlFree> curl(api.easy_init(), CurlFree{&api});
  if (!curl) return request_failed("could not start the HTTP client");
  std::unique_ptr<curl_slist, SlistFree> headers(nullptr, SlistFree{&api});
  for (const auto& [name, value] : request.headers) {
    curl_slist* grown = api.slist_append(headers.get(), concat(name, ": ", value).c_str());
    if (!grown) return request_failed("out of memory");
    headers.release();
    headers.reset(grown);
  }
  // No "Expect: 100-continue" round trip before large bodies.
  if (curl_slist* grown = api.slist_append(headers.get(), "Expect:")) {
    headers.release();
    headers.reset(grown);
  }

  Transfer transfer;
  transfer.limit = options.max_reply_bytes;
  char error_buffer[CURL_ERROR_SIZE] = {};
  const std::string no_proxy = no_proxy_list();
  CURL* c = curl.get();
  api.easy_setopt(c, CURLOPT_URL, request.url.c_str());
  api.easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  api.easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
  api.easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  api.easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!options.ca_file.empty()) api.easy_setopt(c, CURLOPT_CAINFO, options.ca_file.c_str());
  api.easy_setopt(c, CURLOPT_NOPROXY, no_proxy.c_str());
  api.easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  api.easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connect_timeout.count()));
  api.easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(options.total_timeout.count()));
  // Less than one byte a second for the silence time: the server has stalled.
  api.easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
  api.easy_setopt(c, CURLOPT_LOW_SPEED_TIME,
                  std::max(1L, static_cast<long>((options.silence_timeout.count() + 999) / 1000)));
  api.easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.max_reply_bytes));
  api.easy_setopt(c, CURLOPT_POST, 1L);
  api.easy_setopt(c, CURLOPT_POSTFIELDS, request.body.data());
  api.easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
  api.easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
  api.easy_setopt(c, CURLOPT_WRITEFUNCTION, on_body);
  api.easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
  api.easy_setopt(c, CURLOPT_HEADERFUNCTION, on_header);
  api.easy_setopt(c, CURLOPT_HEADERDATA, &transfer);
  api.easy_setopt(c, CURLOPT_ERRORBUFFER, error_buffer);

  const CURLcode rc = api.easy_perform(c);
  if (rc != CURLE_OK) {
    std::string why =
        error_buffer[0] ? std::string(error_buffer) : std::string(api.easy_strerror(rc));
    if (transfer.too_large || rc == CURLE_FILESIZE_EXCEEDED) {
      return fail(concat("Failed to read response: the reply is larger than ",
                         std::to_string(options.max_reply_bytes), " bytes"));
    }
    if (transfer.head_done) return fail(concat("Failed to read response: ", why));
    return request_failed(why);
  }
  long status = 0;
  api.easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
  curl.reset();

  // The body as text; bytes that are not UTF-8 become U+FFFD.
  const std::string body =
      is_valid_utf8(transfer.body) ? std::move(transfer.body) : to_valid_utf8(transfer.body);
  if (status < 200 || status > 299) {
    return fail(
        concat("API error (", http_status_text(status), "): ", utf8_head(body, kErrorBodyBytes)));
  }
  auto reply = json::parse_json(body);
  if (!reply.ok()) return fail(concat("Failed to parse response: ", reply.error()));
  return pick_reply_text(*reply, anthropic);
}

}  // namespace korvi::llm
