/*
 * Decides whether the update service's JSON answer offers something to install. read_release
 * checks the size, parses the text, compares versions through is_newer_version and only then looks
 * up the platform's download. Its result has three outcomes: an error, an empty optional for
 * nothing newer, or a filled Release.
 */
#include "app/updater/release.hpp"

#include "base/json_text.hpp"
#include "config/semantic_version.hpp"

namespace korvi::app::updater {

Result<bool> is_newer_version(std::string_view candidate, std::string_view current) {
  // A leading "v" is common in release tags.
  if (candidate.starts_with('v')) candidate.remove_prefix(1);
  auto a = config::parse_semantic_version(candidate);
  if (!a.ok())
    return fail("The update service offered an invalid version: " + std::string(candidate));
  const auto b = TRY(config::parse_semantic_version(current));
  return config::compare_precedence(a.value(), b) > 0;
}

std::string machine_arch() {
#if defined(__x86_64__)
  // Chosen when the program is compiled, so it names the build's processor without asking the
  // running system.
  return "x86_64";
#elif defined(__aarch64__)
  return "aarch64";
#else
  return "unknown";
#endif
}

std::string platform_key() { return "linux-" + machine_arch(); }

Result<std::optional<Release>> read_release(std::string_view json_text, std::string_view current,
                                            std::string_view platform) {
  if (json_text.size() > kMaxReleaseBytes) return fail("The update service's answer is too large");
  auto parsed = json::parse_json(json_text);
  if (!parsed.ok() || !parsed.value().is_object())
    return fail("The update service's answer is not valid JSON");
  const json::Value& root = parsed.value();
  const std::string* version = root.find_string("version");
  if (!version) return fail("The update service's answer has no version");
  // Comes before the download lookup, so an answer with no newer version is no error even if it
  // lacks an entry for this platform.
  if (!TRY(is_newer_version(*version, current))) return std::optional<Release>{};

  const json::Value* platforms = root.find("platforms");
  // Each step passes a null pointer on, so a missing table, entry or field ends in the one error
  // below.
  const json::Value* entry = platforms ? platforms->find(platform) : nullptr;
  const std::string* url = entry ? entry->find_string("url") : nullptr;
  const std::string* signature = entry ? entry->find_string("signature") : nullptr;
  if (!url || !signature) return fail("The update has no download for " + std::string(platform));
  if (!url->starts_with("https://")) return fail("The update's download is not an https address");

  Release r;
  // Stored without the "v", in the form that was compared.
  r.version = version->starts_with('v') ? version->substr(1) : *version;
  if (const std::string* notes = root.find_string("notes")) r.notes = *notes;
  if (const std::string* date = root.find_string("pub_date")) r.date = *date;
  r.url = *url;
  r.signature = *signature;
  r.raw_json = std::string(json_text);
  return std::optional<Release>{std::move(r)};
}

}  // namespace korvi::app::updater
