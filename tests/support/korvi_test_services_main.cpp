// korvi-test-services: the program, with its update service, the signing key,
// the help chat's service and the one trusted certificate taken from the
// environment, so that an end-to-end test can serve both from 127.0.0.1
// with a key pair and a certificate it makes itself:
//   KORVI_TEST_UPDATE_ENDPOINT  https://127.0.0.1:PORT (the check's path is added)
//   KORVI_TEST_UPDATE_PUBKEY    Base64 of the minisign public-key file
//   KORVI_TEST_SUPPORT_URL      https://127.0.0.1:PORT/api
//   KORVI_TEST_CA_FILE          the certificate that both services present
// The program itself reads none of these: its service and key are fixed when
// it is built.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include "app/launch_options.hpp"
#include "app/run.hpp"
#include "base/embedded_files.hpp"
#include "config/build_settings.hpp"

KORVI_DECLARE_EMBEDDED(korvi_page)

namespace {

std::string from_environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

bool is_local_https(const std::string& url) {
  return std::string_view(url).starts_with("https://127.0.0.1:");
}

}  // namespace

int main(int argc, char** argv) {
  korvi::app::LocalServices local;
  const std::string endpoint = from_environment("KORVI_TEST_UPDATE_ENDPOINT");
  local.support_base_url = from_environment("KORVI_TEST_SUPPORT_URL");
  for (const std::string* url : {&endpoint, &std::as_const(local.support_base_url)}) {
    if (!url->empty() && !is_local_https(*url)) {
      std::fprintf(stderr, "the test services must be at https://127.0.0.1:PORT\n");
      return 2;
    }
  }
  if (!endpoint.empty()) {
    local.updater.endpoints = {endpoint + std::string(korvi::config::kUpdatePathTemplate)};
  }
  local.updater.pubkey = from_environment("KORVI_TEST_UPDATE_PUBKEY");
  local.updater.ca_file = from_environment("KORVI_TEST_CA_FILE");
  local.certificate_file = local.updater.ca_file;
  korvi::app::run(korvi::app::parse_launch_options(argc, argv), korvi::embedded::korvi_page, local);
}
