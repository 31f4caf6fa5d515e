/*
 * Assembles the page's security policy as one header string. The version without arguments passes
 * the build's support address to the other, which adds only that address's origin.
 */
#include "config/content_policy.hpp"

#include "config/build_settings.hpp"

namespace korvi::config {

std::string page_content_security_policy() {
  return page_content_security_policy(support_base_url());
}

std::string page_content_security_policy(std::string_view support_base_url) {
  std::string csp;
  csp += "default-src 'none'; ";
  csp += "script-src 'self'; ";
  csp += "style-src 'self' 'unsafe-inline'; ";
  csp += "img-src 'self' data:; ";
  csp += "font-src 'self'; ";
  csp += "connect-src 'self'";
  std::string support = origin_of(support_base_url);
  // Joins the still open connect-src list; without a usable origin the list stays at 'self'.
  if (!support.empty()) csp += " " + support;
  csp += "; ";
  csp += "media-src 'self'; ";
  csp += "frame-src 'none'; child-src 'none'; worker-src 'none'; object-src 'none'; ";
  csp += "base-uri 'none'; form-action 'none'; frame-ancestors 'none'";
  return csp;
}

}  // namespace korvi::config
