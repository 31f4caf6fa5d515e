/*
 * Turns single JSON values into C++ fields and enumeration indexes, with one set of overloads for
 * text and another for already parsed values. Both sets share the message builders and the integer
 * range check, so type and range faults read alike from either source. A text overload peeks at
 * the next character to choose its path and hands a value of the wrong kind to fail_invalid_type,
 * which reads a scalar whole so that the message can quote it. Each function here that reads a
 * value returns false on a fault, leaving the message in the reader, and callers pass that result
 * on.
 */
#include "base/json_read.hpp"

#include <limits>

#include "base/json_write.hpp"
#include "base/text_concat.hpp"

namespace korvi::json {

namespace {

// A string as a message shows it: in double quotes, with quotes, backslashes
// and control characters escaped.
std::string quoted_for_message(std::string_view s) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  for (char ch : s) {
    // Unsigned, so the bytes of multi-byte UTF-8 characters compare as 0x80 or more and are copied
    // unchanged, instead of looking like negative numbers below 0x20.
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20 || c == 0x7F) {
          out += "\\u{";
          if (c >= 0x10) out.push_back(kHex[c >> 4]);
          out.push_back(kHex[c & 0xF]);
          out += "}";
        } else {
          out.push_back(ch);
        }
    }
  }
  out += "\"";
  return out;
}

std::string invalid_type(std::string_view found, std::string_view expecting) {
  return concat("invalid type: ", found, ", expected ", expecting);
}

// For a value of an accepted kind whose content does not fit, such as an integer out of range; a
// wrong kind goes through invalid_type.
std::string invalid_value(std::string_view found, std::string_view expecting) {
  return concat("invalid value: ", found, ", expected ", expecting);
}

std::string unknown_variant(std::string_view got, std::span<const std::string_view> values) {
  return concat("unknown variant `", got, "`, expected ", variant_list(values));
}

// Compares byte for byte, so case matters, and leaves `index` untouched when nothing matches.
bool match_variant(std::string_view got, std::span<const std::string_view> values,
                   std::size_t& index) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (values[i] == got) {
      index = i;
      return true;
    }
  }
  return false;
}

// An integer member read from text or a value, checked against [lo, hi].
// `number` is what was read; the fault is reported through `fail`.
template <class Fail>
bool integer_in_range(const Value& number, std::int64_t lo, std::uint64_t hi,
                      std::string_view expecting, std::uint64_t& magnitude, bool& negative,
                      Fail&& fail) {
  // Only `hi` is tested here, because `lo` comes from an integer type's minimum and is at most 0.
  if (number.is_u64()) {
    if (number.as_u64() > hi) return fail(invalid_value(found_text(number), expecting));
    magnitude = number.as_u64();
    negative = false;
    return true;
  }
  if (number.is_i64()) {
    if (number.as_i64() < lo) return fail(invalid_value(found_text(number), expecting));
    // Adding 1 before negating avoids overflow at the smallest 64-bit integer, whose positive
    // counterpart does not fit: -128 gives 127 + 1 = 128, and -2^63 gives 2^63 - 1, then 2^63 as
    // unsigned.
    magnitude = static_cast<std::uint64_t>(-(number.as_i64() + 1)) + 1;
    negative = true;
    return true;
  }
  // A floating-point number such as 2.5 ends up here: it is a type fault and is never rounded.
  return fail(invalid_type(found_text(number), expecting));
}

template <class Int, class Fail>
bool number_to(const Value& number, std::string_view expecting, Int& out, Fail&& fail) {
  std::uint64_t magnitude = 0;
  bool negative = false;
  // For an unsigned Int this is 0, so negative numbers fail the range check.
  const auto lo = static_cast<std::int64_t>(std::numeric_limits<Int>::min());
  const auto hi = static_cast<std::uint64_t>(std::numeric_limits<Int>::max());
  if (!integer_in_range(number, lo, hi, expecting, magnitude, negative, fail)) return false;
  // Rebuilds a negative number without forming its positive counterpart in the signed type:
  // magnitude 128 gives -127 - 1 = -128. `out` is written only once the range check has passed.
  out = negative ? static_cast<Int>(-static_cast<std::int64_t>(magnitude - 1) - 1)
                 : static_cast<Int>(magnitude);
  return true;
}

template <class Int>
bool read_integer(TextReader& r, Int& out, std::string_view expecting) {
  const int c = r.peek_after_ws();
  // Tested before read_number so that a string, null or list is reported as an invalid type with
  // the expected integer name.
  if (c != '-' && (c < '0' || c > '9')) return fail_invalid_type(r, expecting);
  Value number;
  if (!r.read_number(number)) return false;
  // The number has already been read by now, so range faults go through fail_consumed rather than
  // fail_here.
  return number_to(number, expecting, out,
                   [&r](const std::string& m) { return r.fail_consumed(m); });
}

template <class Int>
bool read_integer(ValueReader& r, Int& out, std::string_view expecting) {
  const Value& v = r.current();
  if (!v.is_number()) return r.fail(invalid_type(found_text(v), expecting));
  return number_to(v, expecting, out, [&r](const std::string& m) { return r.fail(m); });
}

}  // namespace

std::string found_text(const Value& value) {
  switch (value.kind()) {
    case Value::Kind::Null:
      return "null";
    case Value::Kind::Bool:
      return value.as_bool() ? "boolean `true`" : "boolean `false`";
    case Value::Kind::UInt:
      return "integer `" + std::to_string(value.as_u64()) + "`";
    case Value::Kind::Int:
      return "integer `" + std::to_string(value.as_i64()) + "`";
    case Value::Kind::Float:
      return "floating point `" + format_float(value.as_float()) + "`";
    case Value::Kind::String:
      return "string " + quoted_for_message(value.as_string());
    case Value::Kind::List:
      return "sequence";
    case Value::Kind::Map:
      return "map";
  }
  return "null";
}

std::string variant_list(std::span<const std::string_view> values) {
  auto quoted = [](std::string& out, std::string_view v) {
    out += '`';
    out += v;
    out += '`';
  };
  std::string out;
  // With no values to offer, unknown_variant ends in "expected no variants".
  if (values.empty()) return "no variants";
  if (values.size() == 1) {
    quoted(out, values[0]);
  } else if (values.size() == 2) {
    quoted(out, values[0]);
    out += " or ";
    quoted(out, values[1]);
  } else {
    out = "one of ";
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (i > 0) out += ", ";
      quoted(out, values[i]);
    }
  }
  return out;
}

bool fail_invalid_type(TextReader& r, std::string_view expecting) {
  const int c = r.peek_after_ws();
  if (c == -1) return r.fail_here("EOF while parsing a value");
  Value scalar;
  switch (c) {
    case '[':
      // Lists and objects are named by their opening bracket alone; their contents are not read.
      return r.fail_here(invalid_type("sequence", expecting));
    case '{':
      return r.fail_here(invalid_type("map", expecting));
    case '"': {
      std::string s;
      if (!r.read_string(s)) return false;
      scalar = Value(std::move(s));
      break;
    }
    case 'n':
    case 't':
    case 'f':
      if (!r.read_literal(scalar)) return false;
      break;
    case '-':
    case '0':
    case '1':
    case '2':
    case '3':
    case '4':
    case '5':
    case '6':
    case '7':
    case '8':
    case '9':
      if (!r.read_number(scalar)) return false;
      break;
    default:
      return r.fail_here("expected value");
  }
  // The scalar is behind the cursor now, hence fail_consumed. Text "x" where a boolean is wanted
  // gives: invalid type: string "x", expected a boolean.
  return r.fail_consumed(invalid_type(found_text(scalar), expecting));
}

// --- field values from text -------------------------------------------------

bool read_field(TextReader& r, std::string& out) {
  if (r.peek_after_ws() != '"') return fail_invalid_type(r, "a string");
  return r.read_string(out);
}

bool read_field(TextReader& r, bool& out) {
  const int c = r.peek_after_ws();
  // Letting only 't' and 'f' through keeps null away from as_bool below.
  if (c != 't' && c != 'f') return fail_invalid_type(r, "a boolean");
  Value literal;
  if (!r.read_literal(literal)) return false;
  out = literal.as_bool();
  return true;
}

// The last argument goes into messages as it stands: -1 is below the minimum of 0 and gives
// "invalid value: integer `-1`, expected u32".
bool read_field(TextReader& r, std::uint32_t& out) { return read_integer(r, out, "u32"); }
bool read_field(TextReader& r, std::int32_t& out) { return read_integer(r, out, "i32"); }
bool read_field(TextReader& r, std::uint64_t& out) { return read_integer(r, out, "u64"); }
bool read_field(TextReader& r, Value& out) { return r.read_value(out); }

// --- field values from a generic value --------------------------------------

bool read_field(ValueReader& r, std::string& out) {
  const Value& v = r.current();
  if (!v.is_string()) return r.fail(invalid_type(found_text(v), "a string"));
  out = v.as_string();
  return true;
}

bool read_field(ValueReader& r, bool& out) {
  const Value& v = r.current();
  if (!v.is_bool()) return r.fail(invalid_type(found_text(v), "a boolean"));
  out = v.as_bool();
  return true;
}

bool read_field(ValueReader& r, std::uint32_t& out) { return read_integer(r, out, "u32"); }
bool read_field(ValueReader& r, std::int32_t& out) { return read_integer(r, out, "i32"); }
bool read_field(ValueReader& r, std::uint64_t& out) { return read_integer(r, out, "u64"); }

bool read_field(ValueReader& r, Value& out) {
  out = r.current();
  return true;
}

// --- enumerations -----------------------------------------------------------

bool read_enum(TextReader& r, std::span<const std::string_view> values, std::size_t& index) {
  const int c = r.peek_after_ws();
  if (c == -1) return r.fail_here("EOF while parsing a value");
  std::string scratch;
  std::string_view name;
  if (c == '"') {
    if (!r.read_string_view(name, scratch)) return false;
    if (!match_variant(name, values, index)) return r.fail_consumed(unknown_variant(name, values));
    return true;
  }
  if (c != '{') return r.fail_here("expected value");
  // The object form: {"value": null}.
  if (!r.enter()) return false;
  // enter() comes before the brace is consumed, and the matching leave() is reached only on the
  // path that succeeds.
  r.advance();
  const int key = r.peek_after_ws();
  if (key == -1) return r.fail_here("EOF while parsing a value");
  if (key == '}') return r.fail_here("expected value");
  if (key != '"') return fail_invalid_type(r, "variant identifier");
  if (!r.read_string_view(name, scratch)) return false;
  // `index` is set here although the rest of the object is still unchecked, so callers may use it
  // only when the result is true.
  if (!match_variant(name, values, index)) return r.fail_consumed(unknown_variant(name, values));
  const int colon = r.peek_after_ws();
  if (colon == -1) return r.fail_here("EOF while parsing an object");
  if (colon != ':') return r.fail_here("expected `:`");
  r.advance();
  // Null is the only accepted member value; {"a": 1} fails with "invalid type: integer `1`,
  // expected unit".
  if (r.peek_after_ws() != 'n') return fail_invalid_type(r, "unit");
  Value unit;
  if (!r.read_literal(unit)) return false;
  const int close = r.peek_after_ws();
  if (close == -1) return r.fail_here("EOF while parsing an object");
  // A second member is refused at its comma, so {"a": null, "b": null} fails even when both names
  // are known.
  if (close != '}') return r.fail_here("expected value");
  r.advance();
  r.leave();
  return true;
}

bool read_enum(ValueReader& r, std::span<const std::string_view> values, std::size_t& index) {
  const Value& v = r.current();
  if (v.is_string()) {
    if (!match_variant(v.as_string(), values, index))
      return r.fail(unknown_variant(v.as_string(), values));
    return true;
  }
  if (v.is_object()) {
    const Object& members = v.as_object();
    // Checking the size first guarantees that begin() below refers to a member, and to the only
    // one; an empty object fails here.
    if (members.size() != 1) return r.fail(invalid_value("map", "map with a single key"));
    const auto& [name, unit] = *members.begin();
    // The name is checked before the member value, as in the text form, so an unknown name is
    // reported even if its value is not null either.
    if (!match_variant(name, values, index)) return r.fail(unknown_variant(name, values));
    if (!unit.is_null()) return r.fail(invalid_type(found_text(unit), "unit"));
    return true;
  }
  return r.fail(invalid_type(found_text(v), "string or map"));
}

// --- record messages --------------------------------------------------------

std::string missing_field_message(std::string_view key) {
  return concat("missing field `", key, "`");
}

std::string duplicate_field_message(std::string_view key) {
  return concat("duplicate field `", key, "`");
}

// `count` is what the input held, while struct_with_elements carries the declared number: one
// element for a record X of three required fields gives "invalid length 1, expected struct X with
// 3 elements".
std::string invalid_length_message(std::size_t count, std::string_view expecting) {
  return concat("invalid length ", std::to_string(count), ", expected ", expecting);
}

std::string struct_with_elements(std::string_view name, std::size_t count) {
  return concat("struct ", name, " with ", std::to_string(count), " elements");
}

}  // namespace korvi::json
