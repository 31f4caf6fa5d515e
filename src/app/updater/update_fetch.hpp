#pragma once
// The updater's GET over the program's one HTTPS request: https only,
// redirects only to https, certificates and host names verified, and a cap on
// the bytes taken.
#include <cstddef>
#include <string>

#include "base/result.hpp"
#include "net/https_request.hpp"

namespace korvi::app::updater {

// A GET of `url` with the updater's rules: up to 5 redirects, 30 s to
// connect, a minute without a byte at most, and no limit on the whole, which
// a large download on a slow line needs. `ca_file` trusts that certificate
// file instead of the system's; for tests only.
net::HttpsOptions update_request(std::string url, std::size_t max_bytes, std::string ca_file);

// The status and the body; the updater's own error texts otherwise.
Result<net::HttpsOutcome> fetch_for_update(const net::HttpsOptions& request);

}  // namespace korvi::app::updater
