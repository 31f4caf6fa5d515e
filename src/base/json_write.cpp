#include "base/json_write.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace korvi::json {

namespace {

// 0 = written as is; otherwise the escape letter, or 'u' for \u00xx.
struct EscapeTable {
  char escape[256] = {};
  constexpr EscapeTable() {
    for (int c = 0; c < 0x20; ++c) escape[c] = 'u';
    escape[static_cast<unsigned char>('"')] = '"';
    escape[static_cast<unsigned char>('\\')] = '\\';
    escape[0x08] = 'b';
    escape[0x09] = 't';
    escape[0x0A] = 'n';
    escape[0x0C] = 'f';
    escape[0x0D] = 'r';
  }
};
constexpr EscapeTable kEscapes;

void append_indent(std::string& out, int depth) {
  out.append(static_cast<std::size_t>(depth) * 2, ' ');
}

template <class Int>
void append_integer(std::string& out, Int n) {
  char buf[24];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, n);
  out.append(buf, end);
}

}  // namespace

std::string format_float(double value) {
  if (!std::isfinite(value)) return "null";
  if (value == 0) return std::signbit(value) ? "-0.0" : "0.0";
  // Shortest round-trip digits in scientific form: "d[.ddd]e[+-]xx".
  char buf[40];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  std::string_view sci(buf, static_cast<std::size_t>(end - buf));
  const bool negative = sci.front() == '-';
  if (negative) sci.remove_prefix(1);
  const std::size_t e = sci.find('e');
  std::string digits;
  digits.push_back(sci[0]);
  if (e > 1) digits.append(sci.substr(2, e - 2));
  const int exponent = std::atoi(std::string(sci.substr(e + 1)).c_str());

  std::string out;
  if (negative) out.push_back('-');
  const double magnitude = std::fabs(value);
  if (magnitude >= 1e-5 && magnitude < 1e16) {
    if (exponent >= 0) {
      const auto int_len = static_cast<std::size_t>(exponent) + 1;
      if (digits.size() <= int_len) {
        out += digits;
        out.append(int_len - digits.size(), '0');
        out += ".0";
      } else {
        out.append(digits, 0, int_len);
        out.push_back('.');
        out.append(digits, int_len);
      }
    } else {
      out += "0.";
      out.append(static_cast<std::size_t>(-exponent - 1), '0');
      out += digits;
    }
  } else {
    out.push_back(digits[0]);
    if (digits.size() > 1) {
      out.push_back('.');
      out.append(digits, 1);
    }
    out.push_back('e');
    out.push_back(exponent < 0 ? '-' : '+');
    append_integer(out, std::abs(exponent));
  }
  return out;
}

void append_json_string(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out.push_back('"');
  const char* p = text.data();
  const char* end = p + text.size();
  const char* run = p;
  for (; p != end; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    const char esc = kEscapes.escape[c];
    if (esc == 0) continue;
    out.append(run, p);
    out.push_back('\\');
    if (esc == 'u') {
      out += "u00";
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0xF]);
    } else {
      out.push_back(esc);
    }
    run = p + 1;
  }
  out.append(run, end);
  out.push_back('"');
}

void append_value(std::string& out, const Value& value, bool pretty, int depth) {
  switch (value.kind()) {
    case Value::Kind::Null:
      out += "null";
      return;
    case Value::Kind::Bool:
      out += value.as_bool() ? "true" : "false";
      return;
    case Value::Kind::UInt:
      append_integer(out, value.as_u64());
      return;
    case Value::Kind::Int:
      append_integer(out, value.as_i64());
      return;
    case Value::Kind::Float:
      out += format_float(value.as_float());
      return;
    case Value::Kind::String:
      append_json_string(out, value.as_string());
      return;
    case Value::Kind::List: {
      const Array& items = value.as_array();
      if (items.empty()) {
        out += "[]";
        return;
      }
      out.push_back('[');
      bool first = true;
      for (const Value& item : items) {
        if (!first) out.push_back(',');
        first = false;
        if (pretty) {
          out.push_back('\n');
          append_indent(out, depth + 1);
        }
        append_value(out, item, pretty, depth + 1);
      }
      if (pretty) {
        out.push_back('\n');
        append_indent(out, depth);
      }
      out.push_back(']');
      return;
    }
    case Value::Kind::Map: {
      const Object& members = value.as_object();
      if (members.empty()) {
        out += "{}";
        return;
      }
      out.push_back('{');
      bool first = true;
      for (const auto& [key, member] : members) {
        if (!first) out.push_back(',');
        first = false;
        if (pretty) {
          out.push_back('\n');
          append_indent(out, depth + 1);
        }
        append_json_string(out, key);
        out += pretty ? ": " : ":";
        append_value(out, member, pretty, depth + 1);
      }
      if (pretty) {
        out.push_back('\n');
        append_indent(out, depth);
      }
      out.push_back('}');
      return;
    }
  }
}

// --- Writer -----------------------------------------------------------------

void Writer::open(char bracket) {
  out_.push_back(bracket);
  open_.push_back('0');
}

void Writer::close(char bracket) {
  const bool had_members = !open_.empty() && open_.back() == '1';
  if (!open_.empty()) open_.pop_back();
  if (pretty_ && had_members) {
    out_.push_back('\n');
    append_indent(out_, depth());
  }
  out_.push_back(bracket == '}' ? '}' : ']');
}

void Writer::separate() {
  if (open_.empty()) return;
  if (open_.back() == '1') out_.push_back(',');
  open_.back() = '1';
  if (pretty_) {
    out_.push_back('\n');
    append_indent(out_, depth());
  }
}

void Writer::key(std::string_view name) {
  separate();
  append_json_string(out_, name);
  out_ += pretty_ ? ": " : ":";
}

void Writer::element() { separate(); }

void Writer::u64(std::uint64_t n) { append_integer(out_, n); }
void Writer::i64(std::int64_t n) { append_integer(out_, n); }

void write_document_field(Writer& w, std::string_view key, const Value& document) {
  w.key(key);
  w.value(document);
}

void end_pretty_object(Writer& w) { w.end_object(); }

void write_string_list(Writer& w, const std::vector<std::string>& items) {
  w.begin_array();
  for (const auto& item : items) {
    w.element();
    w.string(item);
  }
  w.end_array();
}

}  // namespace korvi::json
