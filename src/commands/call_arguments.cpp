#include "commands/call_arguments.hpp"

namespace korvi::commands {

Result<const json::Value*> CallArguments::lookup(std::string_view key) const {
  if (!object_) return fail(bytes_payload_detail(command_, key));
  return object_->find(key);
}

std::string invalid_args_message(std::string_view key, std::string_view command, std::string_view detail) {
  std::string text = "invalid args `";
  text += key;
  text += "` for command `";
  text += command;
  text += "`: ";
  text += detail;
  return text;
}

std::string missing_key_detail(std::string_view command, std::string_view key) {
  std::string text = "command ";
  text += command;
  text += " missing required key ";
  text += key;
  return text;
}

std::string bytes_payload_detail(std::string_view command, std::string_view key) {
  std::string text = "command ";
  text += command;
  text += " expected a value for key ";
  text += key;
  text += " but the IPC call used a bytes payload";
  return text;
}

}  // namespace korvi::commands
