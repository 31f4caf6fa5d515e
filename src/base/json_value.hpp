#pragma once
// The generic JSON value: what documents and every "any JSON" field are held
// as. Objects keep one member per key, in ascending byte order of the keys
// (std::string compares as unsigned bytes, which is UTF-8 code-point order).
// Numbers keep their kind: a non-negative integer is unsigned, a negative one
// signed, everything else (fractions, exponents, integers beyond 64 bits) a
// finite float.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace korvi::json {

class Value;
using Array = std::vector<Value>;
using Object = std::map<std::string, Value, std::less<>>;

class Value {
 public:
  enum class Kind : std::uint8_t { Null, Bool, UInt, Int, Float, String, List, Map };

  Value() = default;
  Value(std::nullptr_t) {}                           // NOLINT
  Value(bool b) : v_(b) {}                           // NOLINT
  Value(const char* s) : v_(std::string(s)) {}       // NOLINT
  Value(std::string s) : v_(std::move(s)) {}         // NOLINT
  Value(std::string_view s) : v_(std::string(s)) {}  // NOLINT
  Value(Array a) : v_(std::move(a)) {}               // NOLINT
  Value(Object o) : v_(std::move(o)) {}              // NOLINT
  Value(double d) : v_(d) {}                         // NOLINT
  Value(std::int64_t i) { set_int(i); }              // NOLINT
  Value(int i) { set_int(i); }                       // NOLINT
  Value(std::uint64_t u) : v_(u) {}                  // NOLINT
  Value(unsigned u) : v_(std::uint64_t{u}) {}        // NOLINT

  static Value object() { return Value(Object{}); }
  static Value array() { return Value(Array{}); }

  Kind kind() const { return static_cast<Kind>(v_.index()); }
  bool is_null() const { return kind() == Kind::Null; }
  bool is_bool() const { return kind() == Kind::Bool; }
  bool is_u64() const { return kind() == Kind::UInt; }
  bool is_i64() const { return kind() == Kind::Int; }
  bool is_integer() const { return is_u64() || is_i64(); }
  bool is_float() const { return kind() == Kind::Float; }
  bool is_number() const { return is_integer() || is_float(); }
  bool is_string() const { return kind() == Kind::String; }
  bool is_array() const { return kind() == Kind::List; }
  bool is_object() const { return kind() == Kind::Map; }

  // Accessors; each expects the value to be of that kind.
  bool as_bool() const { return std::get<bool>(v_); }
  std::uint64_t as_u64() const { return std::get<std::uint64_t>(v_); }
  std::int64_t as_i64() const { return std::get<std::int64_t>(v_); }
  double as_float() const { return std::get<double>(v_); }
  // Any number as a double.
  double as_number() const {
    switch (kind()) {
      case Kind::UInt:
        return static_cast<double>(as_u64());
      case Kind::Int:
        return static_cast<double>(as_i64());
      case Kind::Float:
        return as_float();
      default:
        return 0.0;
    }
  }
  const std::string& as_string() const { return std::get<std::string>(v_); }
  std::string& as_string() { return std::get<std::string>(v_); }
  const Array& as_array() const { return std::get<Array>(v_); }
  Array& as_array() { return std::get<Array>(v_); }
  const Object& as_object() const { return std::get<Object>(v_); }
  Object& as_object() { return std::get<Object>(v_); }

  // The member under `key`, or nullptr when this is no object or has no such member.
  const Value* find(std::string_view key) const {
    if (!is_object()) return nullptr;
    const auto& o = as_object();
    auto it = o.find(key);
    return it == o.end() ? nullptr : &it->second;
  }
  // The string member under `key`, or nullptr when absent or not a string.
  const std::string* find_string(std::string_view key) const {
    const Value* m = find(key);
    return m && m->is_string() ? &m->as_string() : nullptr;
  }
  // The array member under `key`, or nullptr when absent or not an array.
  const Array* find_array(std::string_view key) const {
    const Value* m = find(key);
    return m && m->is_array() ? &m->as_array() : nullptr;
  }

  // Building: a null value becomes an object (or array) on first use.
  Value& operator[](std::string_view key) {
    if (is_null()) v_ = Object{};
    auto& o = as_object();
    auto it = o.find(key);
    if (it == o.end()) it = o.emplace(std::string(key), Value{}).first;
    return it->second;
  }
  void push_back(Value v) {
    if (is_null()) v_ = Array{};
    as_array().push_back(std::move(v));
  }

  friend bool operator==(const Value& a, const Value& b) { return a.v_ == b.v_; }

 private:
  void set_int(std::int64_t i) {
    if (i >= 0)
      v_ = static_cast<std::uint64_t>(i);
    else
      v_ = i;
  }

  std::variant<std::monostate, bool, std::uint64_t, std::int64_t, double, std::string, Array,
               Object>
      v_;
};

}  // namespace korvi::json
