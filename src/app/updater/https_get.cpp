/*
 * Fetches one https address into memory with libcurl, following redirects and limiting the size.
 * https_get sets up the transfer and blocks in curl_easy_perform, which hands each piece of the
 * body to on_data. The two share a Sink on the stack, which gathers the body and records why a
 * transfer was stopped. An HTTP error status still counts as an answer, so callers must look at
 * the status themselves.
 */
#include "app/updater/https_get.hpp"

#include <curl/curl.h>

#include <memory>

namespace korvi::app::updater {

namespace {

struct Sink {
  const HttpsRequest* request;
  CURL* curl;
  std::string body;
  bool started = false;
  bool reporting = false;
  bool too_large = false;
};

std::size_t on_data(char* data, std::size_t size, std::size_t count, void* user) {
  auto* sink = static_cast<Sink*>(user);
  std::size_t n = size * count;
  // The status and length are asked for at the first piece of the body, because the headers have
  // arrived by then.
  if (!sink->started) {
    sink->started = true;
    long status = 0;
    curl_easy_getinfo(sink->curl, CURLINFO_RESPONSE_CODE, &status);
    // The body of an error answer is no part of what was asked for.
    sink->reporting = status >= 200 && status < 300;
    curl_off_t length = -1;
    curl_easy_getinfo(sink->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    if (sink->reporting && sink->request->on_start) {
      // libcurl gives -1 for a length the server did not announce, which becomes nullopt.
      sink->request->on_start(length >= 0 ? std::optional<std::uint64_t>(length) : std::nullopt);
    }
  }
  // Checked before appending, so the body never grows past the limit. With a limit of 100 and 90
  // bytes held, a piece of 10 is taken and one of 11 ends the transfer. Error bodies count too.
  if (sink->body.size() + n > sink->request->max_bytes) {
    sink->too_large = true;
    return 0;  // ends the transfer
  }
  sink->body.append(data, n);
  if (sink->reporting && sink->request->on_chunk) sink->request->on_chunk(n);
  return n;
}

}  // namespace

Result<HttpsAnswer> https_get(const HttpsRequest& request) {
  if (request.url.rfind("https://", 0) != 0) return fail("Updates are only fetched over https");
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
  if (!curl) return fail("Could not start a connection");
  Sink sink{&request, curl.get(), {}};
  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!request.ca_file.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, request.ca_file.c_str());
  // Lets libcurl refuse a file whose announced size is too large; on_data catches the ones that
  // announce no size.
  curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.max_bytes));
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 30L);
  // A stalled transfer (under 1 byte/s for a minute) is given up.
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, 60L);
  // Keeps libcurl from using signals for its timeouts, which is unsuitable in a program with
  // several threads.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_USERAGENT, "Korvi updater");
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &on_data);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
  CURLcode code = curl_easy_perform(c);
  // Tested before the general error, since a stop by on_data reaches this point as a mere write
  // error.
  if (sink.too_large || code == CURLE_FILESIZE_EXCEEDED)
    return fail("The update service sent more than allowed");
  if (code != CURLE_OK)
    return fail(std::string("The update service could not be reached: ") +
                curl_easy_strerror(code));
  HttpsAnswer answer;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &answer.status);
  answer.body = std::move(sink.body);
  return answer;
}

}  // namespace korvi::app::updater
