#pragma once
// Reading records, enumerations and single field values, from JSON text (files:
// faults carry " at line L column C") or from a generic value (command
// arguments: no positions). The two sources differ where the system's rules
// say so:
//   - from text, an object's members are read in the order of the text, and a
//     declared key given twice is a fault ("duplicate field `k`");
//   - from a value, members are visited in byte order of their keys, and a
//     repeated key was already reduced to its last occurrence;
//   - an array form with elements left over is "trailing characters" in text,
//     and "invalid length N, expected fewer elements in array" from a value;
//   - an enumeration in a form that is neither a string nor an object is
//     "expected value" in text, and "invalid type: ..., expected string or map"
//     from a value ("invalid value: map, expected map with a single key" for an
//     object of another size);
//   - faults from a value carry no position.
//
// A record is described once by a RecordSpec: its name (for "struct X") and
// its fields in declaration order, each with its key, its rule and the reader
// of its member's type. Members are read by the overloads of read_field below;
// a record type becomes readable as a field by a read_field overload of its
// own (which calls read_record with its spec), an enumeration by an
// enum_values(E) function beside it that lists its value strings in order.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/json_text_reader.hpp"
#include "base/json_value.hpp"
#include "base/result.hpp"

namespace korvi::json {

// The cursor of a reader from a generic value: the value at hand and the first
// fault met.
class ValueReader {
 public:
  explicit ValueReader(const Value& value) : current_(&value) {}
  const Value& current() const { return *current_; }
  void set(const Value& value) { current_ = &value; }
  bool fail(std::string message) {
    if (!failed_) {
      failed_ = true;
      error_ = std::move(message);
    }
    return false;
  }
  const std::string& error() const { return error_; }

 private:
  const Value* current_;
  bool failed_ = false;
  std::string error_;
};

// --- texts of messages ------------------------------------------------------

// What a value is called in a message: "null", "boolean `true`", "integer `5`",
// "floating point `2.5`", "string \"x\"", "sequence", "map".
std::string found_text(const Value& value);
// "one of `a`, `b`, `c`" (or the shorter forms for one and two values).
std::string variant_list(std::span<const std::string_view> values);

// --- faults in text (at the reader's cursor, after white space) -------------

// The invalid-type fault for the value under the cursor; scalars are read
// whole first (so a malformed one gives its syntax fault instead).
bool fail_invalid_type(TextReader& r, std::string_view expecting);

// --- field values -----------------------------------------------------------
// Each reads the value at the cursor (text: after white space) into `out`.

bool read_field(TextReader& r, std::string& out);
bool read_field(TextReader& r, bool& out);
bool read_field(TextReader& r, std::uint32_t& out);
bool read_field(TextReader& r, std::int32_t& out);
bool read_field(TextReader& r, std::uint64_t& out);
bool read_field(TextReader& r, Value& out);  // any JSON value, null included

bool read_field(ValueReader& r, std::string& out);
bool read_field(ValueReader& r, bool& out);
bool read_field(ValueReader& r, std::uint32_t& out);
bool read_field(ValueReader& r, std::int32_t& out);
bool read_field(ValueReader& r, std::uint64_t& out);
bool read_field(ValueReader& r, Value& out);

// Enumerations: a string equal to one of `values`, or an object with that
// value as its one key and null as its value.
bool read_enum(TextReader& r, std::span<const std::string_view> values, std::size_t& index);
bool read_enum(ValueReader& r, std::span<const std::string_view> values, std::size_t& index);

template <class E>
concept Enumeration = std::is_enum_v<E> && requires(E e) {
  { enum_values(e) } -> std::convertible_to<std::span<const std::string_view>>;
};

template <Enumeration E>
bool read_field(TextReader& r, E& out) {
  std::size_t index = 0;
  if (!read_enum(r, enum_values(E{}), index)) return false;
  out = static_cast<E>(index);
  return true;
}

template <Enumeration E>
bool read_field(ValueReader& r, E& out) {
  std::size_t index = 0;
  if (!read_enum(r, enum_values(E{}), index)) return false;
  out = static_cast<E>(index);
  return true;
}

// Optional: null (or, in a record, an absent key) gives none.
template <class T>
bool read_field(TextReader& r, std::optional<T>& out);
template <class T>
bool read_field(ValueReader& r, std::optional<T>& out);

// Lists: an array, each element read as T.
template <class T>
bool read_field(TextReader& r, std::vector<T>& out);
template <class T>
bool read_field(ValueReader& r, std::vector<T>& out);

// --- records ----------------------------------------------------------------

enum class FieldRule : std::uint8_t {
  Required,           // absent: "missing field `k`"; array form: the element is needed
  Defaulted,          // absent: the member keeps its default; array form may end here
  Optional,           // absent or null: none; array form: the element is needed (may be null)
  OptionalDefaulted,  // absent or null: none; array form may end here
};

template <class R>
struct FieldSpec {
  std::string_view key;
  FieldRule rule;
  bool (*from_text)(TextReader&, R&);
  bool (*from_value)(ValueReader&, R&);
};

template <class R, std::size_t N>
struct RecordSpec {
  std::string_view name;  // as in "struct Name"
  std::array<FieldSpec<R>, N> fields;
};

template <class>
struct MemberOf;
template <class R, class M>
struct MemberOf<M R::*> {
  using Record = R;
  using Type = M;
};

// Message helpers shared by the record readers.
std::string missing_field_message(std::string_view key);
std::string duplicate_field_message(std::string_view key);
std::string invalid_length_message(std::size_t count, std::string_view expecting);
std::string struct_with_elements(std::string_view name, std::size_t count);

// The record at the cursor, in its map or array form.
template <class R, std::size_t N>
bool read_record(TextReader& r, const RecordSpec<R, N>& spec, R& out);
template <class R, std::size_t N>
bool read_record(ValueReader& r, const RecordSpec<R, N>& spec, R& out);

// A whole text holding one record (white space around it only).
template <class R, std::size_t N>
Result<R> record_from_text(std::string_view text, const RecordSpec<R, N>& spec) {
  TextReader r(text);
  Result<R> result{R{}};
  if (!read_record(r, spec, result.value()) || !r.expect_end()) return fail(r.error());
  return result;
}

template <class R, std::size_t N>
Result<R> record_from_value(const Value& value, const RecordSpec<R, N>& spec) {
  ValueReader r(value);
  Result<R> result{R{}};
  if (!read_record(r, spec, result.value())) return fail(r.error());
  return result;
}

// Any readable type from a generic value: the command layer's reader of single
// arguments (strings, optional strings, booleans, integers, lists,
// enumerations, records).
template <class T>
Result<T> read_from_value(const Value& value) {
  ValueReader r(value);
  Result<T> result{T{}};
  if (!read_field(r, result.value())) return fail(r.error());
  return result;
}

inline Result<std::string> string_from_value(const Value& v) {
  return read_from_value<std::string>(v);
}
inline Result<std::optional<std::string>> optional_string_from_value(const Value& v) {
  return read_from_value<std::optional<std::string>>(v);
}
inline Result<bool> bool_from_value(const Value& v) { return read_from_value<bool>(v); }
inline Result<std::uint32_t> u32_from_value(const Value& v) {
  return read_from_value<std::uint32_t>(v);
}
inline Result<std::int32_t> i32_from_value(const Value& v) {
  return read_from_value<std::int32_t>(v);
}
inline Result<std::uint64_t> u64_from_value(const Value& v) {
  return read_from_value<std::uint64_t>(v);
}
inline Result<std::optional<std::uint64_t>> optional_u64_from_value(const Value& v) {
  return read_from_value<std::optional<std::uint64_t>>(v);
}
inline Result<std::vector<std::string>> string_list_from_value(const Value& v) {
  return read_from_value<std::vector<std::string>>(v);
}

// --- template definitions ---------------------------------------------------

template <class T>
bool read_field(TextReader& r, std::optional<T>& out) {
  if (r.peek_after_ws() == 'n') {
    Value literal;
    if (!r.read_literal(literal)) return false;
    out.reset();
    return true;
  }
  out.emplace();
  return read_field(r, *out);
}

template <class T>
bool read_field(ValueReader& r, std::optional<T>& out) {
  if (r.current().is_null()) {
    out.reset();
    return true;
  }
  out.emplace();
  return read_field(r, *out);
}

template <class T>
bool read_field(TextReader& r, std::vector<T>& out) {
  const int c = r.peek_after_ws();
  if (c != '[') return fail_invalid_type(r, "a sequence");
  if (!r.enter()) return false;
  r.advance();
  out.clear();
  int next = r.peek_after_ws();
  if (next == -1) return r.fail_here("EOF while parsing a list");
  if (next != ']') {
    while (true) {
      out.emplace_back();
      if (!read_field(r, out.back())) return false;
      const auto after = r.after_element(']');
      if (after == TextReader::AfterElement::Fault) return false;
      if (after == TextReader::AfterElement::Close) break;
    }
  }
  r.advance();
  r.leave();
  return true;
}

template <class T>
bool read_field(ValueReader& r, std::vector<T>& out) {
  const Value& v = r.current();
  if (!v.is_array()) return r.fail("invalid type: " + found_text(v) + ", expected a sequence");
  out.clear();
  out.reserve(v.as_array().size());
  for (const Value& item : v.as_array()) {
    r.set(item);
    out.emplace_back();
    if (!read_field(r, out.back())) return false;
  }
  return true;
}

namespace detail {
inline bool may_end_array(FieldRule rule) {
  return rule == FieldRule::Defaulted || rule == FieldRule::OptionalDefaulted;
}
template <class R, std::size_t N>
int field_index(const RecordSpec<R, N>& spec, std::string_view key) {
  for (std::size_t i = 0; i < N; ++i) {
    if (spec.fields[i].key == key) return static_cast<int>(i);
  }
  return -1;
}
}  // namespace detail

template <class R, std::size_t N>
bool read_record(TextReader& r, const RecordSpec<R, N>& spec, R& out) {
  static_assert(N <= 32);
  const int c = r.peek_after_ws();
  if (c == '{') {
    if (!r.enter()) return false;
    r.advance();
    std::uint32_t seen = 0;
    std::string scratch;
    int next = r.peek_after_ws();
    if (next == -1) return r.fail_here("EOF while parsing an object");
    if (next != '}') {
      while (true) {
        if (next != '"') return r.fail_here("key must be a string");
        std::string_view key;
        if (!r.read_string_view(key, scratch)) return false;
        const int index = detail::field_index(spec, key);
        if (index >= 0 && (seen & (1u << index)) != 0) {
          return r.fail_consumed(duplicate_field_message(key));
        }
        next = r.peek_after_ws();
        if (next == -1) return r.fail_here("EOF while parsing an object");
        if (next != ':') return r.fail_here("expected `:`");
        r.advance();
        if (index >= 0) {
          seen |= 1u << index;
          if (!spec.fields[static_cast<std::size_t>(index)].from_text(r, out)) return false;
        } else if (!r.skip_value()) {
          return false;
        }
        const auto after = r.after_element('}');
        if (after == TextReader::AfterElement::Fault) return false;
        if (after == TextReader::AfterElement::Close) break;
        next = r.peek_after_ws();
      }
    }
    r.advance();  // the closing brace: faults of the whole record stand here
    for (std::size_t i = 0; i < N; ++i) {
      if (spec.fields[i].rule == FieldRule::Required && (seen & (1u << i)) == 0) {
        return r.fail_consumed(missing_field_message(spec.fields[i].key));
      }
    }
    r.leave();
    return true;
  }
  if (c == '[') {
    if (!r.enter()) return false;
    r.advance();
    bool ended = false;
    for (std::size_t i = 0; i < N; ++i) {
      if (!ended) {
        const int next = r.peek_after_ws();
        if (next == -1) return r.fail_here("EOF while parsing a list");
        if (next == ']') {
          ended = true;
        } else if (i > 0) {
          if (next != ',') return r.fail_here("expected `,` or `]`");
          r.advance();
          const int after = r.peek_after_ws();
          if (after == ']') return r.fail_here("trailing comma");
          if (after == -1) return r.fail_here("EOF while parsing a value");
        }
      }
      if (ended) {
        if (detail::may_end_array(spec.fields[i].rule)) continue;
        r.advance();
        return r.fail_consumed(invalid_length_message(i, struct_with_elements(spec.name, N)));
      }
      if (!spec.fields[i].from_text(r, out)) return false;
    }
    if (!ended) {
      const int next = r.peek_after_ws();
      if (next == -1) return r.fail_here("EOF while parsing a list");
      if (next == ',') {
        r.advance();
        const int after = r.peek_after_ws();
        if (after == ']') return r.fail_here("trailing comma");
        return r.fail_here("trailing characters");
      }
      if (next != ']') return r.fail_here("trailing characters");
    }
    r.advance();
    r.leave();
    return true;
  }
  if (c == -1) return r.fail_here("EOF while parsing a value");
  return fail_invalid_type(r, "struct " + std::string(spec.name));
}

template <class R, std::size_t N>
bool read_record(ValueReader& r, const RecordSpec<R, N>& spec, R& out) {
  static_assert(N <= 32);
  const Value& v = r.current();
  if (v.is_object()) {
    std::uint32_t seen = 0;
    for (const auto& [key, member] : v.as_object()) {
      const int index = detail::field_index(spec, key);
      if (index < 0) continue;
      r.set(member);
      if (!spec.fields[static_cast<std::size_t>(index)].from_value(r, out)) return false;
      seen |= 1u << index;
    }
    for (std::size_t i = 0; i < N; ++i) {
      if (spec.fields[i].rule == FieldRule::Required && (seen & (1u << i)) == 0) {
        return r.fail(missing_field_message(spec.fields[i].key));
      }
    }
    return true;
  }
  if (v.is_array()) {
    const Array& items = v.as_array();
    for (std::size_t i = 0; i < N; ++i) {
      if (i < items.size()) {
        r.set(items[i]);
        if (!spec.fields[i].from_value(r, out)) return false;
      } else if (!detail::may_end_array(spec.fields[i].rule)) {
        return r.fail(invalid_length_message(i, struct_with_elements(spec.name, N)));
      }
    }
    if (items.size() > N)
      return r.fail(invalid_length_message(items.size(), "fewer elements in array"));
    return true;
  }
  return r.fail("invalid type: " + found_text(v) + ", expected struct " + std::string(spec.name));
}

}  // namespace korvi::json
