#pragma once
// The names the page knows the exchanged types by: records and enumerations
// by their own names, the rest as "string", "boolean", "u32", "i32", "u64",
// "f64", "any" (a generic value) and "list<T>". The record tables name their
// fields' types with them, and the command table its arguments and answers.
//
// A record's name is given in its header, beside its declaration:
//   template <>
//   inline constexpr std::string_view model::record_name<Author> = "Author";
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/json_read.hpp"
#include "base/json_value.hpp"

namespace korvi::model {

template <class T>
inline constexpr bool kNoRecordName = false;

// The record's name; each record's header gives it.
template <class R>
inline constexpr std::string_view record_name = [] {
  static_assert(kNoRecordName<R>, "give the record's name in its header");
  return std::string_view();
}();

template <class T>
struct OptionalOf {
  static constexpr bool value = false;
};
template <class T>
struct OptionalOf<std::optional<T>> {
  static constexpr bool value = true;
  using type = T;
};

template <class T>
struct ListOf {
  static constexpr bool value = false;
};
template <class T>
struct ListOf<std::vector<T>> {
  static constexpr bool value = true;
  using type = T;
};

// The type of a member as the description names it: "string", "boolean",
// "u32", "i32", "u64", "f64", "any" (a generic value), "list<T>", or the name
// of an enumeration or a record. An optional member is its value's type; the
// description marks it nullable.
template <class T>
std::string type_name() {
  if constexpr (std::is_same_v<T, std::string>)
    return "string";
  else if constexpr (std::is_same_v<T, bool>)
    return "boolean";
  else if constexpr (std::is_same_v<T, double>)
    return "f64";
  else if constexpr (std::is_same_v<T, std::uint32_t>)
    return "u32";
  else if constexpr (std::is_same_v<T, std::int32_t>)
    return "i32";
  else if constexpr (std::is_same_v<T, std::uint64_t>)
    return "u64";
  else if constexpr (std::is_same_v<T, json::Value>)
    return "any";
  else if constexpr (json::Enumeration<T>)
    return std::string(enum_name(T{}));
  else if constexpr (OptionalOf<T>::value)
    return type_name<typename OptionalOf<T>::type>();
  else if constexpr (ListOf<T>::value)
    return "list<" + type_name<typename ListOf<T>::type>() + ">";
  else
    return std::string(record_name<T>);
}

}  // namespace korvi::model
