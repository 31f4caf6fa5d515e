#include "commands/call_arguments.hpp"

#include "base/shown_text.hpp"
#include "base/text_concat.hpp"

namespace korvi::commands {

Result<const json::Value*> CallArguments::lookup(std::string_view key) const {
  if (!object_) return fail(bytes_payload_detail(command_, key));
  return object_->find(key);
}

std::string invalid_args_message(std::string_view key, std::string_view command,
                                 std::string_view detail) {
  // The detail may echo the value found (a reader's "invalid type: string
  // ..."), which can be megabytes long.
  return concat("invalid args `", key, "` for command `", command, "`: ", shown_message(detail));
}

std::string missing_key_detail(std::string_view command, std::string_view key) {
  return concat("command ", command, " missing required key ", key);
}

std::string bytes_payload_detail(std::string_view command, std::string_view key) {
  return concat("command ", command, " expected a value for key ", key,
                " but the IPC call used a bytes payload");
}

}  // namespace korvi::commands
