#include "app/shell/own_origin.hpp"

namespace korvi::app {

bool is_own_page_uri(std::string_view uri) {
  if (uri.substr(0, kPageOrigin.size()) != kPageOrigin) return false;
  std::string_view rest = uri.substr(kPageOrigin.size());
  // "korvi://app.evil" or "korvi://app@host" must not pass as our origin.
  return rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#';
}

}  // namespace korvi::app
