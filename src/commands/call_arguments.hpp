#pragma once
// The arguments of one call as a command reads them: the values under the
// keys of one JSON object. The bridge could also carry raw bytes, from which
// no key can be read; every read then fails with its own detail.
#include <string>
#include <string_view>

#include "base/json_value.hpp"
#include "base/result.hpp"

namespace korvi::commands {

class CallArguments {
 public:
  // `object` must outlive this view. A value that is no object has no keys.
  CallArguments(std::string_view command, const json::Value& object)
      : command_(command), object_(&object) {}
  static CallArguments bytes_payload(std::string_view command) { return CallArguments(command); }

  std::string_view command() const { return command_; }

  // The value under `key` (nullptr when absent), or the detail of why no key
  // can be read at all.
  Result<const json::Value*> lookup(std::string_view key) const;

 private:
  explicit CallArguments(std::string_view command) : command_(command) {}

  std::string_view command_;
  const json::Value* object_ = nullptr;  // nullptr: raw byte payload
};

// "invalid args `{key}` for command `{command}`: {detail}"
std::string invalid_args_message(std::string_view key, std::string_view command,
                                 std::string_view detail);
// "command {command} missing required key {key}"
std::string missing_key_detail(std::string_view command, std::string_view key);
// "command {command} expected a value for key {key} but the IPC call used a bytes payload"
std::string bytes_payload_detail(std::string_view command, std::string_view key);

}  // namespace korvi::commands
