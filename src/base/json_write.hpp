#pragma once
// Writing JSON: the compact form of command answers (no white space outside
// strings) and the pretty form of files (two-space indentation, ": " after a
// key, no final line break). Record writers put their members one by one
// through a Writer, in declaration order; generic values nested in them are
// written with their object keys in byte order at every depth.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json_value.hpp"
#include "base/result.hpp"

namespace korvi::json {

// A 64-bit float in the system's layout: shortest round-trip digits; plain
// notation (with at least one digit after the point) from 0.00001 up to below
// 1e16, scientific ("1.5e-6", "1e+16") otherwise; 0.0 and -0.0 for zeros;
// null for not-a-number and the infinities.
std::string format_float(double value);

// Appends `text` as a JSON string: between double quotes, with \" \\ \b \t \n
// \f \r and \u00xx (lower-case hex) for the other control characters; every
// other byte unchanged.
void append_json_string(std::string& out, std::string_view text);

// Appends a generic value; `depth` is the nesting level it stands at (pretty
// only).
void append_value(std::string& out, const Value& value, bool pretty, int depth = 0);

// The pretty text of `value`, the same bytes as json_to_pretty_string,
// handed to `put` in pieces of about 128 KB as they are made: a long text is
// never held whole. The first failing put ends the hand-over; its error is
// the result.
Status write_pretty_in_pieces(const Value& value,
                              const std::function<Status(std::string_view)>& put);

class Writer {
 public:
  enum class Form { Compact, Pretty };
  explicit Writer(Form form) : pretty_(form == Form::Pretty) {}

  bool pretty() const { return pretty_; }

  // Containers. A member starts with key(), an array element with element().
  void begin_object() { open('{'); }
  void end_object() { close('}'); }
  void begin_array() { open('['); }
  void end_array() { close(']'); }
  void key(std::string_view name);
  void element();

  // Values, written after key() or element() (or alone at the top).
  void null() { out_ += "null"; }
  void boolean(bool b) { out_ += b ? "true" : "false"; }
  void u64(std::uint64_t n);
  void i64(std::int64_t n);
  void f64(double d) { out_ += format_float(d); }
  void string(std::string_view s) { append_json_string(out_, s); }
  // A generic value at the current depth, keys sorted.
  void value(const Value& v) { append_value(out_, v, pretty_, depth()); }

  // key() followed by the value.
  void field_string(std::string_view name, std::string_view s) {
    key(name);
    string(s);
  }
  void field_bool(std::string_view name, bool b) {
    key(name);
    boolean(b);
  }
  void field_u64(std::string_view name, std::uint64_t n) {
    key(name);
    u64(n);
  }

  // The depth of the innermost open container (0 at the top).
  int depth() const { return static_cast<int>(open_.size()); }
  const std::string& text() const { return out_; }
  std::string take() { return std::move(out_); }

 private:
  void open(char bracket);
  void close(char bracket);
  void separate();

  std::string out_;
  std::string open_;  // per open container: '0' while empty, '1' once it has members
  bool pretty_;
};

// A record's `content` member, whose value is a document: the key, ": " and
// the document's pretty text nested at the member's depth, keys sorted.
void write_document_field(Writer& w, std::string_view key, const Value& document);

// Closes a record's object: a line break and the record's own indentation
// before the brace, or the bare brace when the object has no member.
void end_pretty_object(Writer& w);

// A record (or a list of records) written whole in one form; the record's own
// write_json(Writer&, const T&) puts its members.
template <class T>
std::string write_record(const T& record, Writer::Form form) {
  Writer w(form);
  write_json(w, record);
  return w.take();
}

template <class T>
void write_list(Writer& w, const std::vector<T>& items) {
  w.begin_array();
  for (const auto& item : items) {
    w.element();
    write_json(w, item);
  }
  w.end_array();
}

template <class T>
std::string write_list(const std::vector<T>& items, Writer::Form form) {
  Writer w(form);
  write_list(w, items);
  return w.take();
}

}  // namespace korvi::json
