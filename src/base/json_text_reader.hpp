#pragma once
// The cursor over JSON text that every text reader shares: tokens (strings,
// numbers, the three literals), the generic value, skipping a value, and the
// first fault met with its position. Record readers drive it member by member
// so that their own faults (missing and duplicate keys, wrong types) carry the
// position at which they are found.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/json_value.hpp"

namespace korvi::json {

// Arrays and objects may nest this deep; one more opening bracket is a fault.
inline constexpr int kMaxDepth = 127;

class TextReader {
 public:
  explicit TextReader(std::string_view text);
  ~TextReader();
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;

  // --- cursor ---------------------------------------------------------------
  bool at_end() const { return p_ == end_; }
  // The byte under the cursor; only when not at the end.
  unsigned char peek() const { return static_cast<unsigned char>(*p_); }
  void advance() { ++p_; }
  // Skips space, tab, line feed and carriage return (nothing else).
  void skip_ws() {
    while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\t' || *p_ == '\r')) ++p_;
  }
  // Skips white space, then gives the byte there or -1 at the end.
  int peek_after_ws() {
    skip_ws();
    return p_ == end_ ? -1 : static_cast<unsigned char>(*p_);
  }
  std::size_t offset() const { return static_cast<std::size_t>(p_ - begin_); }

  // --- faults ---------------------------------------------------------------
  // Each returns false so that readers can `return fail_...(...)`. Only the
  // first fault is kept. Positions count the bytes consumed on the line.
  // At the byte under the cursor, counting it (or at the end of the text).
  bool fail_here(std::string_view message);
  // After the bytes consumed so far (the cursor's byte not counted).
  bool fail_consumed(std::string_view message);
  bool fail_at(std::size_t consumed, std::string_view message);
  bool failed() const { return failed_; }
  const std::string& error() const { return error_; }

  // --- nesting --------------------------------------------------------------
  // Called with the cursor on an opening bracket, before consuming it.
  bool enter() {
    if (++depth_ > kMaxDepth) return fail_here("recursion limit exceeded");
    return true;
  }
  void leave() { --depth_; }

  // --- separators -----------------------------------------------------------
  // After an element of a list (`closer` ']') or a member of an object ('}'):
  // Next when a comma came (consumed; the cursor is on what follows), Close on
  // the closing bracket (not consumed), Fault otherwise (already reported).
  enum class AfterElement { Next, Close, Fault };
  AfterElement after_element(char closer) {
    int c = peek_after_ws();
    if (c == ',') {
      advance();
      c = peek_after_ws();
      if (c == closer) return fault(fail_here("trailing comma"));
      if (c == -1) return fault(fail_here("EOF while parsing a value"));
      return AfterElement::Next;
    }
    if (c == closer) return AfterElement::Close;
    const bool list = closer == ']';
    if (c == -1)
      return fault(fail_here(list ? "EOF while parsing a list" : "EOF while parsing an object"));
    return fault(fail_here(list ? "expected `,` or `]`" : "expected `,` or `}`"));
  }

  // --- tokens (cursor on the token's first byte) ----------------------------
  // A string; decoded text in `out` (replaced).
  bool read_string(std::string& out);
  // A string; `out` views the text directly when it holds no escape, else
  // views `scratch`, which holds the decoded text.
  bool read_string_view(std::string_view& out, std::string& scratch);
  // A number, kept in its kind (unsigned, signed, float).
  bool read_number(Value& out);
  // `null`, `true` or `false`, whichever the first letter says.
  bool read_literal(Value& out);

  // --- values (leading white space skipped) ---------------------------------
  // A generic value; objects keep the last of a repeated key.
  bool read_value(Value& out);
  // Reads past one well-formed value of any depth without building it.
  bool skip_value();
  // After the top-level value: white space only, else "trailing characters".
  bool expect_end();

 private:
  static AfterElement fault(bool) { return AfterElement::Fault; }
  bool read_value_at(Value& out);  // cursor on the value's first byte
  bool read_array(Value& out);
  bool read_object(Value& out);
  bool scan_number(bool& is_integer, const char*& token_end);
  bool number_from_token(const char* token, const char* token_end, bool is_integer, Value& out);
  bool read_escape(std::string& out);
  bool check_utf8();  // cursor on a non-ASCII byte inside a string

  const char* begin_;
  const char* p_;
  const char* end_;
  int depth_ = 0;
  bool failed_ = false;
  // Elements of the arrays being read, on a stack kept by the thread across
  // readers: each array is then allocated once at its final size, and large
  // texts do not make the allocator churn through growing buffers.
  std::vector<Value>& pending_;
  std::string error_;
};

}  // namespace korvi::json
