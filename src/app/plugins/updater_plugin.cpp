#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

#include "app/plugins/plugins.hpp"
#include "app/shell/answers.hpp"
#include "app/shell/main_thread_queue.hpp"
#include "app/updater/install.hpp"
#include "app/updater/update_flow.hpp"

namespace korvi::app {

namespace {

// Releases offered by a check, by the resource id the page holds.
struct Offers {
  std::mutex mutex;
  std::map<std::uint64_t, updater::Release> by_rid;
  std::uint64_t next_rid = 1;
};

Offers& offers() {
  static Offers o;
  return o;
}

std::filesystem::path running_executable() {
  std::error_code ec;
  return std::filesystem::read_symlink("/proc/self/exe", ec);
}

json::Value offer_answer(std::uint64_t rid, const std::string& current, const updater::Release& r) {
  json::Value v = json::Value::object();
  v["rid"] = json::Value(static_cast<std::int64_t>(rid));
  v["currentVersion"] = current;
  v["version"] = r.version;
  v["date"] = r.date;
  v["body"] = r.notes;
  v["rawJson"] = r.raw_json;
  return v;
}

// The network work runs beside the window; the answer goes back on the main
// thread, where the page's replies are delivered.
void in_background(std::function<commands::Answer()> work, commands::Reply reply) {
  std::thread([work = std::move(work), reply = std::move(reply)]() mutable {
    commands::Answer answer = work();
    post_to_main_thread([answer, reply = std::move(reply)] { reply(answer); });
  }).detach();
}

void handle(const PluginCall& call, commands::Reply reply) {
  const config::UpdaterSettings settings = call.shell.context().config.updater;
  const std::string current = call.shell.context().config.version;
  if (call.command == "check") {
    // A build without an update service has nothing to ask: "no update",
    // and no connection is made.
    if (settings.endpoints.empty()) return reply(ok_answer(json::Value()));
    if (!updater::user_may_replace(running_executable())) {
      return reply(error_answer(updater::kManagedBySystem));
    }
    return in_background(
        [settings, current]() -> commands::Answer {
          auto found = updater::check_for_update(settings, current);
          if (!found.ok()) return error_answer(found.error());
          if (!found.value().has_value()) return ok_answer(json::Value());
          std::lock_guard lock(offers().mutex);
          std::uint64_t rid = offers().next_rid++;
          offers().by_rid[rid] = *found.value();
          return ok_answer(offer_answer(rid, current, *found.value()));
        },
        std::move(reply));
  }
  if (call.command == "download" || call.command == "download_and_install" ||
      call.command == "install") {
    std::uint64_t rid = 0;
    std::optional<updater::Release> release;
    if (read_u64(call.args.find("rid"), rid)) {
      std::lock_guard lock(offers().mutex);
      if (auto it = offers().by_rid.find(rid); it != offers().by_rid.end()) release = it->second;
    }
    // Only an update that a check has offered can be installed.
    if (!release) return reply(error_answer("No update has been offered"));
    if (call.command != "download_and_install") {
      return reply(
          error_answer("Use download_and_install: an update is installed only as it is verified"));
    }
    return in_background(
        [settings, release = *release]() -> commands::Answer {
          Status s = updater::download_and_install(release, settings, running_executable(), {});
          return s.ok() ? ok_answer(json::Value()) : error_answer(s.error());
        },
        std::move(reply));
  }
  reply(error_answer(command_not_found(call.full_name)));
}

}  // namespace

Plugin updater_plugin() { return Plugin{"updater", &handle}; }

}  // namespace korvi::app
