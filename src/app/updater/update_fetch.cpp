/*
 * Builds the options of an updater request, runs it and turns the way the connection ended into an
 * outcome or an error text. An Answered outcome is passed on whatever its HTTP status, so callers
 * must check the status themselves.
 */
#include "app/updater/update_fetch.hpp"

#include <utility>

namespace korvi::app::updater {

net::HttpsOptions update_request(std::string url, std::size_t max_bytes, std::string ca_file) {
  net::HttpsOptions request;
  request.url = std::move(url);
  request.max_redirects = 5;
  request.user_agent = "Korvi updater";
  request.connect_timeout = std::chrono::seconds(30);
  request.silence_timeout = std::chrono::seconds(60);
  request.total_timeout = std::chrono::milliseconds(0);
  request.max_reply_bytes = max_bytes;
  request.ca_file = std::move(ca_file);
  return request;
}

Result<net::HttpsOutcome> fetch_for_update(const net::HttpsOptions& request) {
  if (request.url.rfind("https://", 0) != 0) return fail("Updates are only fetched over https");
  net::HttpsOutcome outcome = net::https_request(request);
  switch (outcome.end) {
    case net::HttpsEnd::Answered:
      return outcome;
    case net::HttpsEnd::NotStarted:
      return fail("Could not start a connection");
    case net::HttpsEnd::TooLarge:
      return fail("The update service sent more than allowed");
    case net::HttpsEnd::Unanswered:
    case net::HttpsEnd::CutOff:
      break;
  }
  return fail("The update service could not be reached: " + outcome.code_text);
}

}  // namespace korvi::app::updater
