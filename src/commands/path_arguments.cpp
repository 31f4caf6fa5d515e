#include "commands/path_arguments.hpp"

#include <array>

#include "base/text_concat.hpp"

namespace korvi::commands {
namespace {

// Every key of the command table whose value is joined into a path, directly
// or as a file name inside one of the store's folders.
constexpr std::array<std::string_view, 8> path_keys{
    "projectPath", "path", "sourcePath", "outputPath", "fileName", "id", "snippetId", "noteIds"};

// The record arguments that carry path-valued fields of their own.
constexpr std::array<std::string_view, 1> record_keys{"args"};

template <std::size_t N>
bool listed(const std::array<std::string_view, N>& keys, std::string_view key) {
  for (std::string_view k : keys) {
    if (k == key) return true;
  }
  return false;
}

bool holds_nul(const json::Value& value) {
  if (value.is_string()) return value.as_string().find('\0') != std::string::npos;
  if (value.is_array()) {
    for (const json::Value& element : value.as_array()) {
      if (element.is_string() && element.as_string().find('\0') != std::string::npos) return true;
    }
  }
  return false;
}

std::string fault_of(std::string_view key) {
  return concat("`", key, "` holds the character U+0000, which no path or file name can contain");
}

}  // namespace

std::optional<std::string> path_argument_fault(std::string_view key, const json::Value& value) {
  if (listed(path_keys, key)) {
    if (holds_nul(value)) return fault_of(key);
    return std::nullopt;
  }
  if (listed(record_keys, key) && value.is_object()) {
    for (std::string_view field : path_keys) {
      const json::Value* inner = value.find(field);
      if (inner && holds_nul(*inner)) return fault_of(field);
    }
  }
  return std::nullopt;
}

}  // namespace korvi::commands
