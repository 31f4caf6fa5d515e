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
#include <tuple>
#include <type_traits>
#include <vector>

#include "base/json_read.hpp"
#include "base/json_value.hpp"
#include "base/result.hpp"
#include "commands/call_arguments.hpp"
#include "commands/path_arguments.hpp"
#include "model/type_names.hpp"

namespace korvi::commands {

// What a command's argument list declares, for every reader of the table:
// the key, its type as the record catalogue names field types
// (model/type_names.hpp), whether it may be left unset, and whether the page
// sends null for an unset value instead of leaving the key out.
struct ArgSpec {
  std::string_view key;
  std::string type;
  bool optional;
  bool null_when_unset;
};

// An argument read by one of the data model's readers, with its defaults and
// its messages. An optional one gives no value when its key is absent or null.
// The page knows it as a `PageType`, which is `T` but for a string the page
// sends as an enumeration's value.
template <class T, Result<T> (*Reader)(const json::Value&), bool Optional = false,
          class PageType = T, bool NullWhenUnset = false>
struct ReadArg {
  std::string_view key;
  using value_type = T;
  using type = std::conditional_t<Optional, std::optional<T>, T>;
  static constexpr bool optional = Optional;
  static constexpr bool null_when_unset = NullWhenUnset;
  static std::string page_type() { return model::type_name<PageType>(); }
  static Result<value_type> convert(const json::Value& v) { return Reader(v); }
};

// A JSON string, taken whole (not trimmed, may be empty).
using StringArg = ReadArg<std::string, json::string_from_value>;

// A JSON string; absent or null give no value.
using OptionalStringArg = ReadArg<std::string, json::string_from_value, true>;

// Read as OptionalStringArg; the page sends null when it has no value, never
// an absent key.
using StringOrNullArg = ReadArg<std::string, json::string_from_value, true, std::string, true>;

// A whole number 0..2^64-1 written without fraction or exponent; absent or
// null give no value.
using OptionalUnsignedArg = ReadArg<std::uint64_t, json::u64_from_value, true>;

// A whole number 0..2^64-1 written without fraction or exponent.
using UnsignedArg = ReadArg<std::uint64_t, json::u64_from_value>;

// A JSON array of strings (may be empty).
using StringListArg = ReadArg<std::vector<std::string>, json::string_list_from_value>;

// A record or an enumeration read by the data model's own reader.
template <class T, Result<T> (*Reader)(const json::Value&)>
using ModelArg = ReadArg<T, Reader>;

// A string the page sends as a value of the enumeration `E`, read as the
// string it is: the operation's own checks and messages stand.
template <json::Enumeration E>
using EnumTextArg = ReadArg<std::string, json::string_from_value, false, E>;

// Any JSON value, null included, taken unchanged. It is handed to the
// operation by reference into the call's arguments: a chapter of a megabyte
// is not copied on its way to the disk.
struct AnyJsonArg {
  std::string_view key;
  using value_type = std::reference_wrapper<const json::Value>;
  using type = std::reference_wrapper<const json::Value>;
  static constexpr bool optional = false;
  static constexpr bool null_when_unset = false;
  static std::string page_type() { return "any"; }
  static Result<value_type> convert(const json::Value& v) { return std::cref(v); }
};

// Any JSON value taken unchanged, by reference into the call's arguments;
// absent or null give no value.
struct OptionalJsonArg {
  std::string_view key;
  using value_type = std::reference_wrapper<const json::Value>;
  using type = std::optional<std::reference_wrapper<const json::Value>>;
  static constexpr bool optional = true;
  static constexpr bool null_when_unset = false;
  static std::string page_type() { return "any"; }
  static Result<value_type> convert(const json::Value& v) { return std::cref(v); }
};

template <class K>
ArgSpec spec_of(const K& arg) {
  return ArgSpec{arg.key, K::page_type(), K::optional, K::null_when_unset};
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

// Reads every argument in order; after the first fault nothing more is read.
// (A braced initialiser runs its elements left to right.)
template <class... Kinds>
struct ReadArguments {
  std::optional<std::string> error;  // declared first: it stands before any value is read
  std::tuple<std::optional<typename Kinds::type>...> values;

  ReadArguments(const CallArguments& call, const Kinds&... kinds)
      : values{read_one(call, kinds)...} {
    (void)call;
  }

  template <class K>
  std::optional<typename K::type> read_one(const CallArguments& call, const K& kind) {
    if (error) return std::nullopt;
    auto r = read_argument(call, kind);
    if (!r.ok()) {
      error = r.error();
      return std::nullopt;
    }
    return std::move(r).value();
  }
};

}  // namespace korvi::commands
