// One chat request through libcurl, checked before anything is sent and
// bounded in time and size while it runs.
#include "llm/llm_client.hpp"

#include <arpa/inet.h>
#include <memory>

#include "base/ascii_case.hpp"
#include "base/files.hpp"
#include "base/json_text.hpp"
#include "base/shown_text.hpp"
#include "base/text_concat.hpp"
#include "llm/settings.hpp"
#include "net/curl_library.hpp"
#include "net/https_request.hpp"

namespace korvi::llm {

namespace {

using net::CurlLibrary;
using net::HttpsEnd;
using net::HttpsOutcome;

constexpr std::size_t kErrorBodyBytes = 300;

Error request_failed(std::string_view why) { return fail(concat("HTTP request failed: ", why)); }

bool holds_line_break_or_nul(std::string_view value) {
  // The length 3 is given explicitly, because a view made from the bare literal would end at the
  // NUL and never search for it.
  return value.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// Judges the name as written and resolves nothing: apart from "localhost", only a literal loopback
// address counts, so another name that points to this machine is treated as remote.
bool is_loopback_host(std::string_view name) {
  std::string host = ascii_lower(name);
  if (host == "localhost" || host == "localhost.") return true;
  // IPv6 hosts stand in brackets in a URL, which inet_pton does not accept: "[::1]" must become
  // "::1".
  if (host.size() > 2 && host.front() == '[' && host.back() == ']')
    host = host.substr(1, host.size() - 2);
  in_addr v4{};
  if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  if (inet_pton(AF_INET6, host.c_str(), &v6) == 1) return IN6_IS_ADDR_LOOPBACK(&v6);
  return false;
}

// The deleter carries the library's function table, so that table must outlive the handle.
struct CurlUrlFree {
  const CurlLibrary* api;
  void operator()(CURLU* u) const { api->url_cleanup(u); }
};
// Owns a string allocated by curl, which has to be released by curl's own free. A copy would free
// the same text twice, so pass it by reference.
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
  // With flags of 0 curl neither guesses nor assumes a scheme, so an address without one is
  // refused here.
  if (CURLUcode rc = api.url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0); rc != CURLUE_OK) {
    return request_failed(concat("the address ", url, " is not valid: ", api.url_strerror(rc)));
  }
  CurlText scheme{&api}, host{&api};
  api.url_get(parsed.get(), CURLUPART_SCHEME, &scheme.text, 0);
  api.url_get(parsed.get(), CURLUPART_HOST, &host.text, 0);
  // The results of both url_get calls are not checked: a part that could not be read stays null,
  // becomes the empty text and fails the scheme test.
  const std::string s = scheme.text ? scheme.text : "";
  if (s != "http" && s != "https") {
    return request_failed(concat("the address ", url, " must begin with http:// or https://"));
  }
  // Plain http to another machine passes when no key is set. A missing host counts as remote.
  if (s == "http" && sends_key && !is_loopback_host(host.text ? host.text : "")) {
    return request_failed(
        concat("the API key is only sent over https to ", host.text ? host.text : "",
               "; use an https:// address (plain http is allowed for this machine only)"));
  }
  return {};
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
  LlmRequest request = build_llm_request(config, system, user);

  // A line break in a header value would let the key (or anything typed into
  // the settings) write headers of its own.
  for (const auto& [name, value] : request.headers) {
    // The error names the header and not its value, which keeps the key out of the message.
    if (holds_line_break_or_nul(value)) {
      return request_failed(concat(
          "the ", name, " header would hold a line break or NUL character; check the API key"));
    }
  }
  auto loaded = net::curl_library();
  if (!loaded) return request_failed(concat("could not start the HTTP client: ", loaded.error()));
  const CurlLibrary& api = **loaded;
  // Must run before the request's URL is moved into the call below, and before anything is sent.
  TRY(check_address(api, request.url, !config.api_key.empty()));

  // Starts from the caller's options, so their limits hold; the fields assigned below override
  // whatever the caller had set.
  net::HttpsOptions call = options;
  call.url = std::move(request.url);
  call.headers = std::move(request.headers);
  call.body = std::move(request.body);
  // Acceptable only because check_address has already refused plain http to another machine when a
  // key is sent.
  call.plain_http = true;
  // A redirect could carry the key to an address that check_address never saw.
  call.max_redirects = 0;
  call.loopback_without_proxy = true;
  HttpsOutcome outcome = net::https_request(call);
  // Every end but Answered returns here, so the status and body below belong to a complete reply.
  // The size limit, a broken transfer and a missing answer each keep their own wording.
  switch (outcome.end) {
    case HttpsEnd::Answered:
      break;
    case HttpsEnd::NotStarted:
      return request_failed(outcome.why);
    case HttpsEnd::TooLarge:
      return fail(concat("Failed to read response: the reply is larger than ",
                         std::to_string(options.max_reply_bytes), " bytes"));
    case HttpsEnd::CutOff:
      return fail(concat("Failed to read response: ",
                         outcome.why.empty() ? outcome.code_text : outcome.why));
    case HttpsEnd::Unanswered:
      return request_failed(outcome.why.empty() ? outcome.code_text : outcome.why);
  }
  const long status = outcome.status;

  // The body as text; bytes that are not UTF-8 become U+FFFD.
  const std::string body =
      is_valid_utf8(outcome.body) ? std::move(outcome.body) : to_valid_utf8(outcome.body);
  // Checked before parsing, since an error page need not be JSON. Only the head of the body, up to
  // kErrorBodyBytes, goes into the message.
  if (status < 200 || status > 299) {
    return fail(
        concat("API error (", http_status_text(status), "): ", utf8_head(body, kErrorBodyBytes)));
  }
  // The text was made valid UTF-8 above, so a stray byte inside a string costs one character and
  // not the whole reply.
  const json::Value reply = TRY(json::parse_json(body).context("Failed to parse response"));
  return pick_reply_text(reply, anthropic);
}

}  // namespace korvi::llm
