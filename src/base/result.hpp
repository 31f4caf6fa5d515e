#pragma once
// Result<T>: an operation's value or one error text. Every operation that can
// fail returns one of these; nothing throws across a module boundary.
#include <cassert>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace korvi {

// The error side of a Result: one text, already worded for the user.
struct Error {
  std::string message;
};

inline Error fail(std::string message) { return Error{std::move(message)}; }

// Turns `message` into "{prefix}: {message}" in place.
inline void prefix_error(std::string& message, std::string_view prefix) {
  message.insert(0, ": ");
  message.insert(0, prefix);
}

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value)
      : state_(std::in_place_index<0>, std::move(value)) {}  // NOLINT: implicit on purpose
  Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}  // NOLINT

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & {
    assert(ok());
    return std::get<0>(state_);
  }
  const T& value() const& {
    assert(ok());
    return std::get<0>(state_);
  }
  T&& value() && {
    assert(ok());
    return std::get<0>(std::move(state_));
  }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }

  const std::string& error() const {
    assert(!ok());
    return std::get<1>(state_).message;
  }
  // The error alone, to pass it on from a function of another result type.
  Error take_error() const& { return std::get<1>(state_); }
  Error take_error() && { return std::get<1>(std::move(state_)); }

  // The same result, its error (if any) read as "{prefix}: {error}", the
  // form of every "Failed to ...: {}" message.
  Result context(std::string_view prefix) && {
    if (!ok()) prefix_error(std::get<1>(state_).message, prefix);
    return std::move(*this);
  }

 private:
  std::variant<T, Error> state_;
};

// A result with no value: success, or one error text.
template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Error error) : error_(std::move(error.message)), failed_(true) {}  // NOLINT

  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }
  void value() const { assert(ok()); }
  const std::string& error() const {
    assert(failed_);
    return error_;
  }
  Error take_error() const& { return Error{error_}; }
  Error take_error() && { return Error{std::move(error_)}; }

  Result context(std::string_view prefix) && {
    if (failed_) prefix_error(error_, prefix);
    return std::move(*this);
  }

 private:
  std::string error_;
  bool failed_ = false;
};

using Status = Result<void>;

}  // namespace korvi

// TRY(expression): the value of a successful Result, or, on failure, return
// its error (moved, not copied) from the enclosing function, whose own result
// type may differ. Used with context() for the wrapped messages:
//   std::string text = TRY(read_text_file(path).context("Failed to read manifest"));
// A GCC/Clang statement expression (marked __extension__ for -Wpedantic), as
// nothing in standard C++ can return from inside an expression. Not as a
// later part of a braced initialiser: GCC then returns without destroying
// the parts already made (give the value a name first).
#define TRY(...)                                                                   \
  __extension__({                                                                  \
    auto korvi_try_result_ = (__VA_ARGS__);                                        \
    if (!korvi_try_result_.ok()) return std::move(korvi_try_result_).take_error(); \
    std::move(korvi_try_result_).value();                                          \
  })
