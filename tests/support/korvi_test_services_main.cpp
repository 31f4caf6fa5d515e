// korvi-test-services: the program, with the update service, its signing key
// and the one trusted certificate taken from the environment, so that an
// end-to-end test can offer an update from 127.0.0.1 with a key pair and a
// certificate it makes itself:
//   KORVI_TEST_UPDATE_ENDPOINT  https://127.0.0.1:PORT (the check's path is added)
//   KORVI_TEST_UPDATE_PUBKEY    Base64 of the minisign public-key file
//   KORVI_TEST_CA_FILE          the certificate that the service presents
// The program itself reads none of these: its service and key are fixed when
// it is built.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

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

}  // namespace

int main(int argc, char** argv) {
  korvi::config::UpdaterSettings updater;
  const std::string endpoint = from_environment("KORVI_TEST_UPDATE_ENDPOINT");
  if (!endpoint.empty()) {
    if (!std::string_view(endpoint).starts_with("https://")) {
      std::fprintf(stderr, "KORVI_TEST_UPDATE_ENDPOINT must be an https:// address\n");
      return 2;
    }
    updater.endpoints = {endpoint + std::string(korvi::config::kUpdatePathTemplate)};
  }
  updater.pubkey = from_environment("KORVI_TEST_UPDATE_PUBKEY");
  updater.ca_file = from_environment("KORVI_TEST_CA_FILE");
  korvi::app::run(korvi::app::parse_launch_options(argc, argv), korvi::embedded::korvi_page,
                  updater);
}
