#include <map>
#include <mutex>

#include "app/plugins/plugin_rows.hpp"
#include "app/plugins/plugins.hpp"
#include "app/updater/install.hpp"
#include "app/updater/update_flow.hpp"
#include "base/json_text.hpp"
#include "commands/answer.hpp"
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
using commands::OptionalUnsignedArg;
using OptN = const std::optional<std::uint64_t>&;

void check(const PluginCall& call, commands::Reply reply) {
  const config::UpdaterSettings settings = call.shell.context().config.updater;
  const std::string current = call.shell.context().config.version;
  // A build without an update service has nothing to ask: "no update",
  // and no connection is made.
  if (settings.endpoints.empty()) return reply(commands::answer_value(json::Value()));
  if (!updater::user_may_replace(call.shell.executable())) {
    return reply(commands::answer_error(updater::kManagedBySystem));
  }
  commands::answer_in_background(
      [settings, current]() -> commands::Answer {
        auto found = updater::check_for_update(settings, current);
        if (!found.ok()) return commands::answer_error(found.error());
        if (!found.value().has_value()) return commands::answer_value(json::Value());
        std::lock_guard lock(offers().mutex);
        std::uint64_t rid = offers().next_rid++;
        offers().by_rid[rid] = *found.value();
        return commands::answer_value(offer_answer(rid, current, *found.value()));
      },
      std::move(reply));
}

// download, install and download_and_install; only the last one installs.
void install(const PluginCall& call, commands::Reply reply, OptN rid, OptN on_event) {
  const config::UpdaterSettings settings = call.shell.context().config.updater;
  std::optional<updater::Release> release;
  if (rid) {
    std::lock_guard lock(offers().mutex);
    if (auto it = offers().by_rid.find(*rid); it != offers().by_rid.end()) release = it->second;
  }
  // Only an update that a check has offered can be installed.
  if (!release) return reply(commands::answer_error("No update has been offered"));
  if (call.command != "download_and_install") {
    return reply(commands::answer_error(
        "Use download_and_install: an update is installed only as it is verified"));
  }
  // The page's channel for progress; without one the download runs unseen.
  updater::DownloadProgress progress;
  if (on_event) progress = progress_on(call.to_channel, *on_event);
  commands::answer_in_background(
      [settings, release = *release, executable = call.shell.executable(),
       progress = std::move(progress)]() -> commands::Answer {
        Status s = updater::download_and_install(release, settings, executable, progress);
        return s.ok() ? commands::answer_value(json::Value()) : commands::answer_error(s.error());
      },
      std::move(reply));
}

std::vector<PluginRow> rows() {
  return {
      plugin_row("check", check),
      plugin_row("download", install, OptionalUnsignedArg{"rid"}, OptionalUnsignedArg{"onEvent"}),
      plugin_row("download_and_install", install, OptionalUnsignedArg{"rid"},
                 OptionalUnsignedArg{"onEvent"}),
      plugin_row("install", install, OptionalUnsignedArg{"rid"}, OptionalUnsignedArg{"onEvent"}),
  };
}

}  // namespace

Plugin updater_plugin() { return plugin_of_rows("updater", rows()); }

}  // namespace korvi::app
