#pragma once
// One GET over HTTPS for the updater: https only, redirects only to https,
// certificates and host names verified, and a cap on the bytes taken.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "base/result.hpp"

namespace korvi::app::updater {

struct HttpsRequest {
  std::string url;
  std::uint64_t max_bytes = 0;
  // Trusts this certificate file instead of the system's; for tests only.
  std::string ca_file;
  // Called with the announced size (when known) before the body, and with
  // every piece of it.
  std::function<void(std::optional<std::uint64_t>)> on_start;
  std::function<void(std::size_t)> on_chunk;
};

struct HttpsAnswer {
  long status = 0;
  std::string body;
};

Result<HttpsAnswer> https_get(const HttpsRequest& request);

}  // namespace korvi::app::updater
