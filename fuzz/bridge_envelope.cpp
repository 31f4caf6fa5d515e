// Fuzzes the bridge between the page and the command layer: one message text
// as the page sends it ({cmd, args, token}), read with the JSON engine the way
// the window's bridge reads it, the program's command run (confined as in
// support/confined_commands.hpp), and its answer wrapped in the envelope the
// page receives. The envelope must always be one JSON object whose `value`
// or `error` is exactly the command's answer.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/files.hpp"
#include "commands/answer.hpp"
#include "commands/dispatch.hpp"
#include "support/confined_commands.hpp"

namespace {

using korvi::fuzzing::check;

void check_envelope(const korvi::commands::Answer& answer, const korvi::json::Value& answered) {
  auto envelope = korvi::json::parse_json(korvi::commands::bridge_envelope(answer));
  check(envelope.ok() && envelope->is_object());
  const korvi::json::Value* ok = envelope->find("ok");
  check(ok && ok->is_bool() && ok->as_bool() == answer.ok);
  const korvi::json::Value* carried = envelope->find(answer.ok ? "value" : "error");
  check(carried && *carried == answered);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto message = korvi::json::parse_json(text);
  if (!message.ok()) {
    // The bridge answers a message it cannot read with a plain error.
    // An error text is carried as valid UTF-8, whatever bytes it quotes.
    check_envelope(korvi::commands::answer_error(message.error()),
                   korvi::json::Value(korvi::to_valid_utf8(message.error())));
    return 0;
  }
  const std::string* name = message->find_string("cmd");
  if (!name) return 0;
  // Plugin calls go to the shell's plugins, which need the window.
  if (name->rfind("plugin:", 0) == 0) return 0;
  korvi::json::Value args = korvi::json::Value::object();
  if (const korvi::json::Value* a = message->find("args"); a && !a->is_null()) args = *a;

  korvi::fuzzing::ThrowAwayFolder folder;
  korvi::fuzzing::run_confined(*name, args, check_envelope);
  // What the bridge answers for a name nothing handles is an envelope too.
  const std::string missing = korvi::commands::command_not_found_message(*name);
  check_envelope(korvi::commands::answer_error(missing),
                 korvi::json::Value(korvi::to_valid_utf8(missing)));
  return 0;
}
