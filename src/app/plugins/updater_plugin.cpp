#include <map>
#include <mutex>

#include "app/plugins/plugins.hpp"
#include "app/shell/answers.hpp"
#include "app/updater/install.hpp"
#include "app/updater/update_flow.hpp"
#include "base/json_text.hpp"
#include "commands/command_runner.hpp"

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

// The download's progress as the page's channel messages {event, data}.
updater::DownloadProgress progress_on(ChannelSink to_channel, std::uint64_t channel) {
  auto send = [to_channel = std::move(to_channel), channel](const char* event, json::Value data) {
    json::Value message = json::Value::object();
    message["event"] = event;
    if (!data.is_null()) message["data"] = std::move(data);
    to_channel(channel, json::json_to_compact_string(message));
  };
  updater::DownloadProgress p;
  p.on_start = [send](std::optional<std::uint64_t> length) {
    json::Value data = json::Value::object();
    if (length) data["contentLength"] = json::Value(*length);
    send("Started", std::move(data));
  };
  p.on_chunk = [send](std::size_t n) {
    json::Value data = json::Value::object();
    data["chunkLength"] = json::Value(static_cast<std::uint64_t>(n));
    send("Progress", std::move(data));
  };
  p.on_finish = [send] { send("Finished", json::Value()); };
  return p;
}

// The network work runs beside the window as a background command does; the
// reply itself carries the answer to the page, after the channel messages
// the work sent.
void handle(const PluginCall& call, commands::Reply reply) {
  const config::UpdaterSettings settings = call.shell.context().config.updater;
  const std::string current = call.shell.context().config.version;
  if (call.command == "check") {
    // A build without an update service has nothing to ask: "no update",
    // and no connection is made.
    if (settings.endpoints.empty()) return reply(ok_answer(json::Value()));
    if (!updater::user_may_replace(call.shell.executable())) {
      return reply(error_answer(updater::kManagedBySystem));
    }
    return commands::answer_in_background(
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
    // The page's channel for progress; without one the download runs unseen.
    updater::DownloadProgress progress;
    if (const json::Value* on_event = call.args.find("onEvent"); on_event && !on_event->is_null()) {
      std::uint64_t channel = 0;
      if (!read_u64(on_event, channel)) {
        return reply(error_answer("download_and_install expects {rid, onEvent} with a channel"));
      }
      progress = progress_on(call.to_channel, channel);
    }
    return commands::answer_in_background(
        [settings, release = *release, executable = call.shell.executable(),
         progress = std::move(progress)]() -> commands::Answer {
          Status s = updater::download_and_install(release, settings, executable, progress);
          return s.ok() ? ok_answer(json::Value()) : error_answer(s.error());
        },
        std::move(reply));
  }
  reply(error_answer(command_not_found(call.full_name)));
}

}  // namespace

Plugin updater_plugin() { return Plugin{"updater", &handle}; }

}  // namespace korvi::app
