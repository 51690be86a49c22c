#pragma once
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include "engine/core/check.h"

namespace engine {

// An expected failure, worded for the person who reads it: the file, line or
// field, and what is wrong there.
class Error {
 public:
  explicit Error(std::string text) : text(std::move(text)) {}
  const std::string& Text() const { return text; }

 private:
  std::string text;
};

// The result of a call that can fail for reasons outside the program (a file,
// a database, an option): a value or an Error, never both. Reading the value
// of an error (or the error of a value) is a bug and stops the program.
template <typename T>
class [[nodiscard]] ErrorOr {
 public:
  template <typename U = T>
    requires(std::is_constructible_v<T, U &&> && !std::is_same_v<std::remove_cvref_t<U>, Error> &&
             !std::is_same_v<std::remove_cvref_t<U>, ErrorOr>)
  ErrorOr(U&& value) : state(std::in_place_index<0>, std::forward<U>(value)) {}
  ErrorOr(Error error) : state(std::in_place_index<1>, std::move(error)) {}

  bool IsError() const { return state.index() == 1; }

  T& Value() & {
    MOONBAY_CHECK(!IsError(), "the value of a failed result was read");
    return std::get<0>(state);
  }
  const T& Value() const& {
    MOONBAY_CHECK(!IsError(), "the value of a failed result was read");
    return std::get<0>(state);
  }
  T ReleaseValue() {
    MOONBAY_CHECK(!IsError(), "the value of a failed result was read");
    return std::move(std::get<0>(state));
  }

  const std::string& ErrorText() const {
    MOONBAY_CHECK(IsError(), "the error of a successful result was read");
    return std::get<1>(state).Text();
  }
  Error ReleaseError() {
    MOONBAY_CHECK(IsError(), "the error of a successful result was read");
    return std::move(std::get<1>(state));
  }

 private:
  std::variant<T, Error> state;
};

// Success carries nothing: `return {};`.
template <>
class [[nodiscard]] ErrorOr<void> {
 public:
  ErrorOr() = default;
  ErrorOr(Error error) : error(std::move(error)) {}

  bool IsError() const { return error.has_value(); }
  // For MOONBAY_TRY, which reads every result the same way.
  void ReleaseValue() { MOONBAY_CHECK(!IsError(), "the value of a failed result was read"); }

  const std::string& ErrorText() const {
    MOONBAY_CHECK(IsError(), "the error of a successful result was read");
    return error->Text();
  }
  Error ReleaseError() {
    MOONBAY_CHECK(IsError(), "the error of a successful result was read");
    return std::move(*error);
  }

 private:
  std::optional<Error> error;
};

}  // namespace engine

// Evaluates a result; on an error, returns that error from the enclosing
// function (which returns some ErrorOr), else gives the value:
//   const Json doc = MOONBAY_TRY(ReadJson(path));
//   MOONBAY_TRY(WriteFile(path, text));
// A statement expression (GCC and clang), as no standard form can return from
// the middle of an expression. Not for coroutines, which cannot `return`.
#define MOONBAY_TRY(expression)                                                    \
  __extension__({                                                                  \
    auto&& moonbayTryResult = (expression);                                        \
    if (moonbayTryResult.IsError()) return moonbayTryResult.ReleaseError();        \
    moonbayTryResult.ReleaseValue();                                               \
  })
