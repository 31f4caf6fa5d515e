#pragma once
// The kinds of command argument and how each is read from the value under
// its key. A kind is a small record naming the key; `read_argument` applies
// the rules every command shares: an absent key, null, and the wording of a
// fault, "invalid args `{key}` for command `{command}`: {detail}".
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/json_read.hpp"
#include "base/json_value.hpp"
#include "base/result.hpp"
#include "commands/call_arguments.hpp"
#include "commands/path_arguments.hpp"

namespace korvi::commands {

// What a command's argument list declares, for every reader of the table.
enum class ArgKind {
  String,
  OptionalString,
  OptionalUnsigned,
  AnyJson,
  StringList,
  SpineEntryList,
  SnippetCategory,
  SpineEntryType,
  SaveNoteArgs,
  UpdateProjectMetadataArgs,
  LlmConfig,
  AiResults,
};

struct ArgSpec {
  std::string_view key;
  ArgKind kind;
  bool optional;
};

// An argument read by one of the data model's readers, with its defaults and
// its messages. An optional one gives no value when its key is absent or null.
template <class T, Result<T> (*Reader)(const json::Value&), ArgKind Kind, bool Optional = false>
struct ReadArg {
  std::string_view key;
  using value_type = T;
  using type = std::conditional_t<Optional, std::optional<T>, T>;
  static constexpr ArgKind kind = Kind;
  static constexpr bool optional = Optional;
  static Result<value_type> convert(const json::Value& v) { return Reader(v); }
};

// A JSON string, taken whole (not trimmed, may be empty).
using StringArg = ReadArg<std::string, json::string_from_value, ArgKind::String>;

// A JSON string; absent or null give no value.
using OptionalStringArg =
    ReadArg<std::string, json::string_from_value, ArgKind::OptionalString, true>;

// A whole number 0..2^64-1 written without fraction or exponent; absent or
// null give no value.
using OptionalUnsignedArg =
    ReadArg<std::uint64_t, json::u64_from_value, ArgKind::OptionalUnsigned, true>;

// A JSON array of strings (may be empty).
using StringListArg =
    ReadArg<std::vector<std::string>, json::string_list_from_value, ArgKind::StringList>;

// A record or an enumeration read by the data model's own reader.
template <class T, Result<T> (*Reader)(const json::Value&), ArgKind Kind>
using ModelArg = ReadArg<T, Reader, Kind>;

// Any JSON value, null included, taken unchanged. It is handed to the
// operation by reference into the call's arguments: a chapter of a megabyte
// is not copied on its way to the disk.
struct AnyJsonArg {
  std::string_view key;
  using value_type = std::reference_wrapper<const json::Value>;
  using type = std::reference_wrapper<const json::Value>;
  static constexpr ArgKind kind = ArgKind::AnyJson;
  static constexpr bool optional = false;
  static Result<value_type> convert(const json::Value& v) { return std::cref(v); }
};

template <class K>
constexpr ArgSpec spec_of(const K& arg) {
  return ArgSpec{arg.key, K::kind, K::optional};
}

// Reads one argument of `call` by the rules of its kind; a path-valued one
// that holds U+0000 is refused (commands/path_arguments.hpp).
template <class K>
Result<typename K::type> read_argument(const CallArguments& call, const K& arg) {
  auto found = call.lookup(arg.key);
  if (!found.ok()) return fail(invalid_args_message(arg.key, call.command(), found.error()));
  const json::Value* value = found.value();
  if constexpr (K::optional) {
    if (value == nullptr || value->is_null()) return typename K::type{};
  } else {
    if (value == nullptr) {
      return fail(invalid_args_message(arg.key, call.command(),
                                       missing_key_detail(call.command(), arg.key)));
    }
  }
  auto converted = K::convert(*value);
  if (!converted.ok())
    return fail(invalid_args_message(arg.key, call.command(), converted.error()));
  if (auto fault = path_argument_fault(arg.key, *value)) {
    return fail(invalid_args_message(arg.key, call.command(), *fault));
  }
  return typename K::type(std::move(converted).value());
}

}  // namespace korvi::commands
