/*
 * Hands the addresses and the key compiled into the build to the rest of the program, and cuts an
 * address down to its origin.
 */
#include "config/build_settings.hpp"

namespace korvi::config {

std::string_view update_service_base() { return KORVI_UPDATE_ENDPOINT; }
std::string_view update_public_key() { return KORVI_UPDATE_PUBKEY; }
std::string_view support_base_url() { return KORVI_SUPPORT_BASE_URL; }

std::string origin_of(std::string_view url) {
  std::size_t scheme_end = url.find("://");
  if (scheme_end == std::string_view::npos || scheme_end == 0) return {};
  std::size_t host_end = url.find_first_of("/?#", scheme_end + 3);
  std::string_view origin = url.substr(0, host_end);
  if (origin.size() == scheme_end + 3) return {};
  return std::string(origin);
}

}  // namespace korvi::config
