/*
 * Turns JSON text into generic values by recursive descent over a single forward cursor, and
 * reports the first fault with its line and column. Reading a value skips white space, picks a
 * reader from the first byte, and for arrays and objects comes back to the same dispatch for each
 * element. Every reading step returns false on a fault, and callers pass that straight up, so the
 * recorded message stays the one from where reading stopped. Array elements gather on a stack
 * shared by the readers of a thread. Skipping a value walks the same grammar with a loop and its
 * own bracket stack instead of recursion.
 */
#include "base/json_text_reader.hpp"

#include "base/unicode/unicode.hpp"

#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>
#include <system_error>
#include <utility>

namespace korvi::json {

namespace {

bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }

// Gives 0 to 15 for a hex digit of either case and -1 for any other byte, which the escape reader
// turns into a fault.
int hex_value(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The power of ten of a well-formed number's leading significant digit, roughly
// (saturating): positive for huge numbers, negative for tiny ones.
long decimal_magnitude(const char* p, const char* end) {
  // The token must already have passed scan_number: the first byte is read without an end check,
  // and so is the one after the exponent letter.
  if (*p == '-') ++p;
  long int_digits = 0;     // significant digits before the point
  long leading_zeros = 0;  // zeros after the point before the first other digit
  bool seen_nonzero = false;
  while (p != end && is_digit(static_cast<unsigned char>(*p))) {
    if (*p != '0') seen_nonzero = true;
    if (seen_nonzero) ++int_digits;
    ++p;
  }
  if (p != end && *p == '.') {
    ++p;
    while (p != end && is_digit(static_cast<unsigned char>(*p))) {
      if (!seen_nonzero) {
        if (*p != '0')
          seen_nonzero = true;
        else
          ++leading_zeros;
      }
      ++p;
    }
  }
  // The exponent loop stops adding digits once the value reaches a million, so an exponent of any
  // length cannot overflow; it stays below ten million, still far outside what a double holds.
  long exponent = 0;
  if (p != end && (*p == 'e' || *p == 'E')) {
    ++p;
    bool minus = false;
    if (*p == '+' || *p == '-') minus = *p++ == '-';
    while (p != end && exponent < 1'000'000) exponent = exponent * 10 + (*p++ - '0');
    if (minus) exponent = -exponent;
  }
  // A zero has no significant digit, whatever its exponent says. A negative answer puts it with
  // the tiny numbers, so it can never be taken for one that is too large.
  if (!seen_nonzero) return -1;
  // Worked through: 123.4e5 has three integer digits, giving 2 + 5 = 7; 0.001 has two zeros after
  // the point, giving -(2 + 1) = -3; 1e400 gives 0 + 400.
  return (int_digits > 0 ? int_digits - 1 : -(leading_zeros + 1)) + exponent;
}

// Bytes that end the plain run of a string: the quote, the backslash, control
// characters and every non-ASCII byte (which must be checked as UTF-8).
struct StringStops {
  // Indexed by the byte as unsigned char; a plain char may be negative for non-ASCII bytes and
  // would index before the table.
  bool stop[256] = {};
  constexpr StringStops() {
    for (int c = 0; c < 0x20; ++c) stop[c] = true;
    for (int c = 0x80; c < 0x100; ++c) stop[c] = true;
    stop[static_cast<unsigned char>('"')] = true;
    stop[static_cast<unsigned char>('\\')] = true;
  }
};
// Built at compile time, so the string loops pay one table lookup per byte instead of four
// comparisons.
constexpr StringStops kStops;

// Readers alive on one thread at the same time share this vector, so each array may touch only the
// elements above the size it found on entry.
std::vector<Value>& thread_pending_stack() {
  thread_local std::vector<Value> stack;
  return stack;
}

// A stack grown by an unusually large text is given back rather than kept.
constexpr std::size_t kKeptPendingCapacity = std::size_t{1} << 14;

}  // namespace

// The text is not copied: it must outlive the reader and every view that read_string_view hands
// out from it. The pending stack is that of the constructing thread.
TextReader::TextReader(std::string_view text)
    : begin_(text.data()),
      p_(text.data()),
      end_(text.data() + text.size()),
      pending_(thread_pending_stack()) {}

TextReader::~TextReader() {
  // The stack may still hold elements of another reader on this thread, so it is released only
  // when empty. Swapping with a fresh vector frees the buffer, which clear() would keep.
  if (pending_.empty() && pending_.capacity() > kKeptPendingCapacity)
    std::vector<Value>().swap(pending_);
}

// --- faults -----------------------------------------------------------------

bool TextReader::fail_at(std::size_t consumed, std::string_view message) {
  // Later faults change nothing, so a caller may report its own after a failed read without hiding
  // the first cause.
  if (failed_) return false;
  failed_ = true;
  std::size_t line = 1;
  std::size_t line_start = 0;
  for (std::size_t i = 0; i < consumed; ++i) {
    if (begin_[i] == '\n') {
      ++line;
      // When the faulty byte is itself a line feed, as with a raw one inside a string, the
      // position comes out as column 0 of the following line.
      line_start = i + 1;
    }
  }
  error_.assign(message);
  error_ += " at line ";
  error_ += std::to_string(line);
  error_ += " column ";
  error_ += std::to_string(consumed - line_start);
  return false;
}

bool TextReader::fail_here(std::string_view message) {
  // At the end there is no byte under the cursor to count, so the position is that of the last
  // byte.
  return fail_at(at_end() ? offset() : offset() + 1, message);
}

bool TextReader::fail_consumed(std::string_view message) { return fail_at(offset(), message); }

// --- strings ----------------------------------------------------------------

bool TextReader::check_utf8() {
  // The lead byte fixes both the sequence length and the range of the second byte. UTF-8 narrows
  // that range after some leads: after E0 only A0 to BF may follow, which rules out overlong
  // forms.
  const unicode::Utf8Lead lead = unicode::utf8_lead(peek());
  if (lead.length < 2) return fail_here("invalid unicode code point");
  unsigned char lo = lead.second_low;
  unsigned char hi = lead.second_high;
  advance();
  for (int i = 1; i < lead.length; ++i) {
    if (at_end()) return fail_here("EOF while parsing a string");
    const unsigned char c = peek();
    if (c < lo || c > hi) return fail_here("invalid unicode code point");
    // Only the second byte has a range that depends on the lead; any later one may be anything
    // from 80 to BF.
    lo = 0x80;
    hi = 0xBF;
    advance();
  }
  // The cursor now stands just past the sequence, which lets the caller copy the bytes between its
  // saved start and the cursor.
  return true;
}

bool TextReader::read_escape(std::string& out) {
  // Cursor on the byte after the backslash.
  if (at_end()) return fail_here("EOF while parsing a string");
  const unsigned char c = peek();
  switch (c) {
    case '"':
      out.push_back('"');
      break;
    case '\\':
      out.push_back('\\');
      break;
    case '/':
      out.push_back('/');
      break;
    case 'b':
      out.push_back('\b');
      break;
    case 'f':
      out.push_back('\f');
      break;
    case 'n':
      out.push_back('\n');
      break;
    case 'r':
      out.push_back('\r');
      break;
    case 't':
      out.push_back('\t');
      break;
    // Consumes its own digits and returns directly, while the one-letter escapes above share the
    // advance after the switch.
    case 'u': {
      auto read_hex4 = [this](std::uint32_t& unit) {
        unit = 0;
        for (int i = 0; i < 4; ++i) {
          if (at_end()) return fail_here("EOF while parsing a string");
          const int h = hex_value(peek());
          if (h < 0) return fail_here("invalid escape");
          unit = unit * 16 + static_cast<std::uint32_t>(h);
          advance();
        }
        return true;
      };
      advance();
      std::uint32_t unit = 0;
      if (!read_hex4(unit)) return false;
      // The four digits are already consumed, so the fault is placed on the last of them rather
      // than on the byte after. A trailing surrogate cannot come first.
      if (unit >= 0xDC00 && unit <= 0xDFFF) return fail_consumed("invalid unicode code point");
      if (unit >= 0xD800 && unit <= 0xDBFF) {
        if (at_end()) return fail_here("EOF while parsing a string");
        if (peek() != '\\') return fail_here("lone leading surrogate in hex escape");
        advance();
        if (at_end() || peek() != 'u') return fail_here("unexpected end of hex escape");
        advance();
        std::uint32_t low = 0;
        if (!read_hex4(low)) return false;
        if (low < 0xDC00 || low > 0xDFFF) return fail_consumed("invalid unicode code point");
        // Each surrogate carries ten bits. For D83D DE00: 0x3D shifted left by ten is 0xF400, plus
        // 0x200, plus 0x10000, gives 0x1F600.
        unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
      }
      unicode::append_utf8(
          out, static_cast<char32_t>(unit));  // a scalar value: surrogates are paired above
      return true;
    }
    default:
      return fail_here("invalid escape");
  }
  advance();
  return true;
}

bool TextReader::read_string_view(std::string_view& out, std::string& scratch) {
  advance();  // the opening quote
  const char* start = p_;
  // Fast path: a run without escapes is viewed in place.
  while (true) {
    while (p_ != end_ && !kStops.stop[static_cast<unsigned char>(*p_)]) ++p_;
    if (p_ == end_) return fail_here("EOF while parsing a string");
    const unsigned char c = peek();
    if (c == '"') {
      // This view points into the input text and leaves scratch untouched; read_string relies on
      // that to tell the two outcomes apart.
      out = std::string_view(start, static_cast<std::size_t>(p_ - start));
      advance();
      return true;
    }
    if (c == '\\') break;
    if (c < 0x20)
      return fail_here("control character (\\u0000-\\u001F) found while parsing a string");
    // Valid non-ASCII text needs no decoding, so it stays part of the run that is viewed in place.
    if (!check_utf8()) return false;
  }
  // The cursor is on the first backslash. Everything before it has been checked and is copied as
  // it stands; the loop below then starts with an empty run and goes straight to the escape.
  scratch.assign(start, p_);
  while (true) {
    const char* run = p_;
    while (p_ != end_ && !kStops.stop[static_cast<unsigned char>(*p_)]) ++p_;
    scratch.append(run, p_);
    if (p_ == end_) return fail_here("EOF while parsing a string");
    const unsigned char c = peek();
    if (c == '"') {
      advance();
      // The view holds only until scratch is next changed, so a caller that reuses scratch must be
      // done with the previous string.
      out = scratch;
      return true;
    }
    if (c == '\\') {
      advance();
      if (!read_escape(scratch)) return false;
      continue;
    }
    if (c < 0x20)
      return fail_here("control character (\\u0000-\\u001F) found while parsing a string");
    const char* seq = p_;
    if (!check_utf8()) return false;
    scratch.append(seq, p_);
  }
}

bool TextReader::read_string(std::string& out) {
  std::string_view view;
  std::string scratch;
  if (!read_string_view(view, scratch)) return false;
  // Equal pointers mean the text was decoded into scratch, which can be moved out; otherwise the
  // view lies in the input and has to be copied.
  if (view.data() == scratch.data())
    out = std::move(scratch);
  else
    out.assign(view);
  return true;
}

// --- numbers and literals ---------------------------------------------------

bool TextReader::scan_number(bool& is_integer, const char*& token_end) {
  if (peek() == '-') advance();
  if (at_end() || !is_digit(peek())) return fail_here("invalid number");
  // A leading zero must stand alone: 0, 0.5 and 0e1 pass, 01 is a fault.
  if (peek() == '0') {
    advance();
    if (!at_end() && is_digit(peek())) return fail_here("invalid number");
  } else {
    while (!at_end() && is_digit(peek())) advance();
  }
  // Spelling decides the kind, not value: 100 is an integer, while 1e2 and 100.0 are floats.
  is_integer = true;
  if (!at_end() && peek() == '.') {
    is_integer = false;
    advance();
    if (at_end() || !is_digit(peek())) return fail_here("invalid number");
    while (!at_end() && is_digit(peek())) advance();
  }
  if (!at_end() && (peek() == 'e' || peek() == 'E')) {
    is_integer = false;
    advance();
    if (!at_end() && (peek() == '+' || peek() == '-')) advance();
    // Requiring a digit here is what lets decimal_magnitude read past the exponent letter and sign
    // unchecked.
    if (at_end() || !is_digit(peek())) return fail_here("invalid number");
    while (!at_end() && is_digit(peek())) advance();
  }
  token_end = p_;
  return true;
}

bool TextReader::number_from_token(const char* token, const char* token_end, bool is_integer,
                                   Value& out) {
  const bool negative = *token == '-';
  if (is_integer) {
    std::uint64_t magnitude = 0;
    // from_chars takes no minus sign for an unsigned type, so the magnitude is read alone and the
    // sign applied afterwards.
    const char* digits = negative ? token + 1 : token;
    auto [ptr, ec] = std::from_chars(digits, token_end, magnitude);
    if (ec == std::errc() && ptr == token_end) {
      if (!negative) {
        out = Value(magnitude);
        return true;
      }
      constexpr std::uint64_t kMinMagnitude = std::uint64_t{1} << 63;
      if (magnitude == 0) {
        out = Value(-0.0);  // "-0" is no negative integer: keep it as the float -0.0
        return true;
      }
      // -9223372036854775808 still fits as a signed integer; -9223372036854775809 does not, and
      // falls through to the float below.
      if (magnitude <= kMinMagnitude) {
        // The lowest value gets its own branch because its magnitude, 2 to the 63rd, has no
        // positive int64_t to negate.
        out = Value(magnitude == kMinMagnitude ? std::numeric_limits<std::int64_t>::min()
                                               : -static_cast<std::int64_t>(magnitude));
        return true;
      }
    }
    // Beyond the 64-bit ranges: held as a float.
  }
  double d = 0;
  auto [ptr, ec] = std::from_chars(token, token_end, d);
  // from_chars reports overflow and underflow with the same code and leaves d unchanged, so the
  // token's own digits must tell them apart: 1e400 has magnitude 400 and is a fault, 1e-400 has
  // -400 and becomes zero with its sign kept.
  if (ec == std::errc::result_out_of_range) {
    // Too large a magnitude is a fault; too small a one underflows to zero.
    if (decimal_magnitude(token, token_end) > 0) return fail_consumed("number out of range");
    d = negative ? -0.0 : 0.0;
  } else if (ec != std::errc() || ptr != token_end) {
    return fail_consumed("invalid number");
  }
  out = Value(d);
  return true;
}

bool TextReader::read_number(Value& out) {
  // Scanning moves the cursor to the end of the number, so its start is kept for the conversion.
  const char* token = p_;
  bool is_integer = false;
  const char* token_end = nullptr;
  if (!scan_number(is_integer, token_end)) return false;
  return number_from_token(token, token_end, is_integer, out);
}

bool TextReader::read_literal(Value& out) {
  std::string_view word;
  // The caller must have seen n, t or f: any other first letter would be treated as the start of
  // "false", and it is consumed below without a comparison.
  switch (peek()) {
    case 'n':
      word = "null";
      out = Value();
      break;
    case 't':
      word = "true";
      out = Value(true);
      break;
    default:
      word = "false";
      out = Value(false);
      break;
  }
  advance();
  for (std::size_t i = 1; i < word.size(); ++i) {
    if (at_end()) return fail_here("EOF while parsing a value");
    if (peek() != static_cast<unsigned char>(word[i])) return fail_here("expected ident");
    advance();
  }
  // What follows the word is not looked at here. In "nullx" the word is accepted, and the x is met
  // by whichever check comes next, such as after_element or expect_end.
  return true;
}

// --- generic values ---------------------------------------------------------

bool TextReader::read_value(Value& out) {
  skip_ws();
  if (at_end()) return fail_here("EOF while parsing a value");
  return read_value_at(out);
}

// White space must already be skipped, since a blank here is "expected value". Arrays and objects
// recurse through this function, bounded by the depth check in enter().
bool TextReader::read_value_at(Value& out) {
  switch (peek()) {
    case '"': {
      std::string s;
      if (!read_string(s)) return false;
      out = Value(std::move(s));
      return true;
    }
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
      return read_number(out);
    case 'n':
    case 't':
    case 'f':
      return read_literal(out);
    case '[':
      return read_array(out);
    case '{':
      return read_object(out);
    default:
      return fail_here("expected value");
  }
}

bool TextReader::read_array(Value& out) {
  // Depth is counted before the bracket is consumed, so a nesting fault points at the bracket that
  // went too deep.
  if (!enter()) return false;
  advance();
  // Every way out of this call leaves the stack as it found it, a fault too.
  const std::size_t base = pending_.size();
  struct Restore {
    std::vector<Value>& stack;
    std::size_t size;
    ~Restore() { stack.erase(stack.begin() + static_cast<std::ptrdiff_t>(size), stack.end()); }
  } restore{pending_, base};
  int c = peek_after_ws();
  if (c == -1) return fail_here("EOF while parsing a list");
  if (c != ']') {
    while (true) {
      // Read into a local, not into a slot of the stack: a nested array pushes onto the same
      // vector and may reallocate it during the read.
      Value item;
      if (!read_value_at(item)) return false;
      pending_.push_back(std::move(item));
      const AfterElement after = after_element(']');
      if (after == AfterElement::Fault) return false;
      if (after == AfterElement::Close) break;
    }
  }
  advance();
  leave();
  // Taken only after the last push, which could have invalidated an earlier iterator. The elements
  // are moved out, and Restore then removes the emptied slots on return.
  const auto first = pending_.begin() + static_cast<std::ptrdiff_t>(base);
  out = Value(Array(std::make_move_iterator(first), std::make_move_iterator(pending_.end())));
  return true;
}

bool TextReader::read_object(Value& out) {
  if (!enter()) return false;
  advance();
  Object members;
  // Reused for every key of this object. Nested objects have their own, so a key that views it
  // stays intact while the member's value is read.
  std::string scratch;
  int c = peek_after_ws();
  if (c == -1) return fail_here("EOF while parsing an object");
  if (c != '}') {
    while (true) {
      if (c != '"') return fail_here("key must be a string");
      std::string_view key;
      if (!read_string_view(key, scratch)) return false;
      c = peek_after_ws();
      if (c == -1) return fail_here("EOF while parsing an object");
      if (c != ':') return fail_here("expected `:`");
      advance();
      Value member;
      if (!read_value(member)) return false;
      // Keys written by this system come sorted: append at the end then.
      if (members.empty() || members.rbegin()->first < key) {
        // With a and then b, the new key is greater than the last one and the end hint spares the
        // tree search. An equal or smaller key takes the other branch.
        members.emplace_hint(members.end(), std::string(key), std::move(member));
      } else {
        members.insert_or_assign(std::string(key), std::move(member));  // last one wins
      }
      const AfterElement after = after_element('}');
      if (after == AfterElement::Fault) return false;
      if (after == AfterElement::Close) break;
      // after_element has already skipped the white space; this only fetches the byte again for
      // the quote check at the top of the loop.
      c = peek_after_ws();
    }
  }
  advance();
  leave();
  out = Value(std::move(members));
  return true;
}

bool TextReader::skip_value() {
  // Iterative, with the open brackets on a stack of its own, so that any depth
  // can be read past without growing the call stack.
  std::string open;  // ']' or '}' per open bracket
  std::string scratch;
  // Value expects a value, Key a member name with its colon, and After the separator or bracket
  // behind a finished value.
  enum class Next { Value, Key, After } next = Next::Value;
  while (true) {
    if (next == Next::Value) {
      const int c = peek_after_ws();
      if (c == -1) return fail_here("EOF while parsing a value");
      if (c == '[' || c == '{') {
        advance();
        const int inner = peek_after_ws();
        if (inner == -1)
          return fail_here(c == '[' ? "EOF while parsing a list" : "EOF while parsing an object");
        // An empty container is finished on the spot and never enters the stack; only here may a
        // closing bracket follow an opening one directly.
        if (inner == (c == '[' ? ']' : '}')) {
          advance();
          next = Next::After;
        } else {
          open.push_back(c == '[' ? ']' : '}');
          next = c == '[' ? Next::Value : Next::Key;
        }
        continue;
      }
      // Brackets were handled above, so read_value_at meets only scalars and cannot recurse.
      // Numbers and literals are still checked in full, and so are strings, though without
      // building a value.
      Value scalar;
      if (c == '"') {
        std::string_view ignored;
        if (!read_string_view(ignored, scratch)) return false;
      } else if (!read_value_at(scalar)) {
        return false;
      }
      next = Next::After;
    } else if (next == Next::Key) {
      int c = peek_after_ws();
      if (c != '"') return fail_here("key must be a string");
      std::string_view ignored;
      if (!read_string_view(ignored, scratch)) return false;
      c = peek_after_ws();
      if (c == -1) return fail_here("EOF while parsing an object");
      if (c != ':') return fail_here("expected `:`");
      advance();
      next = Next::Value;
    } else {
      // With no bracket left open the whole value is done. Testing this before after_element
      // leaves the cursor directly behind the value, with the separator for the caller.
      if (open.empty()) return true;
      const char closer = open.back();
      const AfterElement after = after_element(closer);
      if (after == AfterElement::Fault) return false;
      if (after == AfterElement::Next) {
        next = closer == ']' ? Next::Value : Next::Key;
      } else {
        // The state stays After, because the container just closed is itself a finished value of
        // the one around it. For [{"a":1}] the two closing brackets are thus taken in turn, and
        // then the stack is empty.
        advance();
        open.pop_back();
      }
    }
  }
}

bool TextReader::expect_end() {
  // Needed after a top-level read, which stops right behind the value: without this check "1 2"
  // would pass as 1.
  skip_ws();
  if (!at_end()) return fail_here("trailing characters");
  return true;
}

}  // namespace korvi::json
