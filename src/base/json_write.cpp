#include "base/json_write.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

namespace korvi::json {

namespace {

// 0 = written as is; otherwise the escape letter, or 'u' for \u00xx; and
// how many bytes the escape adds to the character.
struct EscapeTable {
  char escape[256] = {};
  unsigned char extra[256] = {};
  constexpr EscapeTable() {
    for (int c = 0; c < 0x20; ++c) set(c, 'u');
    set('"', '"');
    set('\\', '\\');
    set(0x08, 'b');
    set(0x09, 't');
    set(0x0A, 'n');
    set(0x0C, 'f');
    set(0x0D, 'r');
  }
  constexpr void set(int c, char letter) {
    escape[c] = letter;
    extra[c] = letter == 'u' ? 5 : 1;
  }
};
constexpr EscapeTable kEscapes;

// The length of the leading part of [p, end) that is written as it is. Text
// of a book rarely needs an escape, so eight bytes are looked at together:
// a word with no control character, no '"' and no '\\' is passed at once.
std::size_t plain_run(const char* p, const char* end) {
  constexpr std::uint64_t ones = 0x0101010101010101ull;
  constexpr std::uint64_t highs = 0x8080808080808080ull;
  const char* const start = p;
  while (end - p >= 8) {
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    const std::uint64_t quote = w ^ (ones * '"');
    const std::uint64_t backslash = w ^ (ones * '\\');
    // A byte below 0x20, and a byte equal to zero after the exclusive or.
    const std::uint64_t special =
        ((w - ones * 0x20) & ~w) | ((quote - ones) & ~quote) | ((backslash - ones) & ~backslash);
    if (special & highs) break;
    p += 8;
  }
  while (p != end && kEscapes.escape[static_cast<unsigned char>(*p)] == 0) ++p;
  return static_cast<std::size_t>(p - start);
}

// The bytes of `text` written as a JSON string, quotes included.
std::size_t string_size(std::string_view text) {
  std::size_t size = text.size() + 2;
  const char* p = text.data();
  const char* const end = p + text.size();
  for (;;) {
    p += plain_run(p, end);
    if (p == end) return size;
    size += kEscapes.extra[static_cast<unsigned char>(*p++)];
  }
}

char* write_string(char* out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  *out++ = '"';
  const char* p = text.data();
  const char* const end = p + text.size();
  for (;;) {
    const std::size_t run = plain_run(p, end);
    std::memcpy(out, p, run);
    out += run;
    p += run;
    if (p == end) break;
    const auto c = static_cast<unsigned char>(*p++);
    const char esc = kEscapes.escape[c];
    *out++ = '\\';
    if (esc == 'u') {
      std::memcpy(out, "u00", 3);
      out[3] = kHex[c >> 4];
      out[4] = kHex[c & 0xF];
      out += 5;
    } else {
      *out++ = esc;
    }
  }
  *out++ = '"';
  return out;
}

void append_indent(std::string& out, int depth) {
  out.append(static_cast<std::size_t>(depth) * 2, ' ');
}

template <class Int>
void append_integer(std::string& out, Int n) {
  char buf[24];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, n);
  out.append(buf, end);
}

template <class Int>
std::size_t integer_size(Int n) {
  char buf[24];
  return static_cast<std::size_t>(std::to_chars(buf, buf + sizeof buf, n).ptr - buf);
}

// A generic value is written in two passes over the tree: the first counts
// its bytes, so that the text is made in one buffer of its final size, the
// second writes it there. Growing the text as it is written instead copied
// it again at every doubling and touched twice the memory, which made the
// cost per byte of a long chapter grow with its length.
template <bool Pretty>
std::size_t value_size(const Value& value, std::size_t depth) {
  switch (value.kind()) {
    case Value::Kind::Null:
      return 4;
    case Value::Kind::Bool:
      return value.as_bool() ? 4 : 5;
    case Value::Kind::UInt:
      return integer_size(value.as_u64());
    case Value::Kind::Int:
      return integer_size(value.as_i64());
    case Value::Kind::Float:
      return format_float(value.as_float()).size();
    case Value::Kind::String:
      return string_size(value.as_string());
    case Value::Kind::List: {
      const Array& items = value.as_array();
      if (items.empty()) return 2;
      // Brackets, commas, and in the pretty form a line break and the
      // indentation before each element and before the closing bracket.
      std::size_t size = 2 + (items.size() - 1);
      if constexpr (Pretty) size += items.size() * (1 + 2 * (depth + 1)) + 1 + 2 * depth;
      for (const Value& item : items) size += value_size<Pretty>(item, depth + 1);
      return size;
    }
    case Value::Kind::Map: {
      const Object& members = value.as_object();
      if (members.empty()) return 2;
      std::size_t size = 2 + (members.size() - 1) + members.size() * (Pretty ? 2 : 1);
      if constexpr (Pretty) size += members.size() * (1 + 2 * (depth + 1)) + 1 + 2 * depth;
      for (const auto& [key, member] : members) {
        size += string_size(key) + value_size<Pretty>(member, depth + 1);
      }
      return size;
    }
  }
  return 0;
}

char* write_bytes(char* out, std::string_view bytes) {
  std::memcpy(out, bytes.data(), bytes.size());
  return out + bytes.size();
}

template <class Int>
char* write_integer(char* out, Int n) {
  return std::to_chars(out, out + 24, n).ptr;
}

// A line break and the indentation of `depth`.
char* write_line(char* out, std::size_t depth) {
  *out++ = '\n';
  std::memset(out, ' ', 2 * depth);
  return out + 2 * depth;
}

// The room the writer below asks for before each step: the text written
// whole into a buffer of its exact size has room everywhere.
struct SizedBuffer {
  char* reserve(char* out, std::size_t) const { return out; }
  char* reserve_string(char* out, std::string_view) const { return out; }
};

// The text handed on in pieces: a piece goes to `put` when the next step
// does not fit in what is left of the buffer. One walk over the tree and a
// buffer that stays in the cache, where the whole text would need a walk to
// size it and fresh memory for all of it.
class PieceBuffer {
 public:
  PieceBuffer(std::size_t size, const std::function<Status(std::string_view)>& put)
      : buffer_(std::make_unique_for_overwrite<char[]>(size)), size_(size), put_(put) {}

  char* start() { return buffer_.get(); }

  char* reserve(char* out, std::size_t bytes) {
    if (bytes <= static_cast<std::size_t>(buffer_.get() + size_ - out)) [[likely]]
      return out;
    return hand_on(out, bytes);
  }

  char* reserve_string(char* out, std::string_view text) {
    // Each byte takes at most six ("\u00xx"); a long text is measured
    // instead, so that it is not given six times its room.
    constexpr std::size_t measured_from = 4096;
    return reserve(out, text.size() < measured_from ? 6 * text.size() + 2 : string_size(text));
  }

  // Hands on what is in the buffer up to `out`; after a failed put nothing
  // more is handed on and the failure stands.
  void flush(char* out) {
    const std::string_view piece(buffer_.get(), static_cast<std::size_t>(out - buffer_.get()));
    if (result_.ok() && !piece.empty()) result_ = put_(piece);
  }

  Status result() const { return result_; }

 private:
  // The piece so far goes on, and the buffer is empty for a step of `bytes`.
  [[gnu::noinline]] char* hand_on(char* out, std::size_t bytes) {
    flush(out);
    // A step larger than a whole piece (one very long string): the buffer
    // grows to hold it, the rest was handed on already.
    if (bytes > size_) {
      buffer_ = std::make_unique_for_overwrite<char[]>(bytes);
      size_ = bytes;
    }
    return buffer_.get();
  }

  std::unique_ptr<char[]> buffer_;
  std::size_t size_;
  const std::function<Status(std::string_view)>& put_;
  Status result_;
};

// The longest text of a number, `null`, `true` or `false`.
constexpr std::size_t kScalarRoom = 32;

template <bool Pretty, class Room>
char* write_value(char* out, const Value& value, std::size_t depth, Room& room) {
  switch (value.kind()) {
    case Value::Kind::Null:
      return write_bytes(room.reserve(out, kScalarRoom), "null");
    case Value::Kind::Bool:
      return write_bytes(room.reserve(out, kScalarRoom), value.as_bool() ? "true" : "false");
    case Value::Kind::UInt:
      return write_integer(room.reserve(out, kScalarRoom), value.as_u64());
    case Value::Kind::Int:
      return write_integer(room.reserve(out, kScalarRoom), value.as_i64());
    case Value::Kind::Float:
      return write_bytes(room.reserve(out, kScalarRoom), format_float(value.as_float()));
    case Value::Kind::String:
      return write_string(room.reserve_string(out, value.as_string()), value.as_string());
    case Value::Kind::List: {
      const Array& items = value.as_array();
      if (items.empty()) return write_bytes(room.reserve(out, 2), "[]");
      // The bracket, or the comma, with the line break and indentation
      // after it.
      const std::size_t step = 2 + (Pretty ? 1 + 2 * (depth + 1) : 0);
      bool first = true;
      for (const Value& item : items) {
        out = room.reserve(out, step);
        *out++ = first ? '[' : ',';
        first = false;
        if constexpr (Pretty) out = write_line(out, depth + 1);
        out = write_value<Pretty>(out, item, depth + 1, room);
      }
      out = room.reserve(out, 1 + (Pretty ? 1 + 2 * depth : 0));
      if constexpr (Pretty) out = write_line(out, depth);
      *out++ = ']';
      return out;
    }
    case Value::Kind::Map: {
      const Object& members = value.as_object();
      if (members.empty()) return write_bytes(room.reserve(out, 2), "{}");
      const std::size_t step = 2 + (Pretty ? 1 + 2 * (depth + 1) : 0);
      bool first = true;
      for (const auto& [key, member] : members) {
        out = room.reserve(out, step);
        *out++ = first ? '{' : ',';
        first = false;
        if constexpr (Pretty) out = write_line(out, depth + 1);
        out = write_string(room.reserve_string(out, key), key);
        out = write_bytes(room.reserve(out, 2), Pretty ? ": " : ":");
        out = write_value<Pretty>(out, member, depth + 1, room);
      }
      out = room.reserve(out, 1 + (Pretty ? 1 + 2 * depth : 0));
      if constexpr (Pretty) out = write_line(out, depth);
      *out++ = '}';
      return out;
    }
  }
  return out;
}

template <bool Pretty>
void append_in_place(std::string& out, const Value& value, std::size_t depth) {
  const std::size_t at = out.size();
  out.resize(at + value_size<Pretty>(value, depth));
  SizedBuffer room;
  write_value<Pretty>(out.data() + at, value, depth, room);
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
  const std::size_t at = out.size();
  out.resize(at + string_size(text));
  write_string(out.data() + at, text);
}

void append_value(std::string& out, const Value& value, bool pretty, int depth) {
  const auto d = static_cast<std::size_t>(depth < 0 ? 0 : depth);
  if (pretty)
    append_in_place<true>(out, value, d);
  else
    append_in_place<false>(out, value, d);
}

Status write_pretty_in_pieces(const Value& value,
                              const std::function<Status(std::string_view)>& put) {
  constexpr std::size_t piece_size = 128 * 1024;
  PieceBuffer room(piece_size, put);
  char* const end = write_value<true>(room.start(), value, 0, room);
  room.flush(end);
  return room.result();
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

}  // namespace korvi::json
